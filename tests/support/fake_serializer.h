#pragma once
// FakeSerializer: installs, for the life of the object, serialise /
// deserialise / clone functions into reflection that handle one small record
// (SaveRecord: Int32 fields 1 and 2) the way the protobuf type model does:
// bare message, reading merges into the given object, and with an error
// callback a FormatException goes to the callback as text and the given
// object comes back. It lets the entry points be tested apart from the model.

#include "core/record.h"
#include "persistence/serialization_entry_points.h"

#include <cstdint>
#include <string>
#include <vector>

class SaveRecord {
public:
    int32_t first = 1;
    int32_t second = 2;
};
KEX_CLASS(SaveRecord,
    KEX_FIELD(1, first),
    KEX_FIELD(2, second))

class FakeSerializer {
public:
    FakeSerializer();
    ~FakeSerializer();
    FakeSerializer(const FakeSerializer&) = delete;
    FakeSerializer& operator=(const FakeSerializer&) = delete;

    // The texts handed to error callbacks so far.
    std::vector<std::string> reportedErrors;

private:
    reflection::SerializeFunction _savedSerialize;
    reflection::DeserializeFunction _savedDeserialize;
    reflection::DeepCloneFunction _savedDeepClone;
};
