#pragma once
// The field numbers of a message's top-level fields, in stored order, read
// with the program's own reader: tests check which members a record writes
// without spelling out every byte.

#include "persistence/proto_reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline std::vector<int32_t> field_numbers(const std::string& bytes)
{
    ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    std::vector<int32_t> fields;
    while (int32_t field = reader.read_field_header()) {
        fields.push_back(field);
        reader.skip_field();
    }
    return fields;
}
