#pragma once
// The program's serialise, deserialise and deep-clone functions, backed by
// the protobuf type model, and their installation into reflection's entry
// points. install_serializer_delegates() runs once on the main thread at
// start-up, after the record types and the type model are registered and
// before any file is read; nothing replaces the functions afterwards. The
// functions themselves may run on any thread (the model is read-only).
// Header-only: the program folder builds only its entry point.

#include "core/stream.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/standalone_type_model.h"

#include <ostream>

namespace program {

// Writes obj's bare protobuf message to the stream.
inline void delegate_serialize(std::ostream& stream, const Object& obj)
{
    StandaloneTypeModel::serialize(stream, obj);
}

// Reads one message running to the end of the stream into obj or a new
// object of type (obj's type when null); see reflection::DeserializeFunction.
inline Object delegate_deserialize(Stream& stream, const Object& obj, const Type* type,
                                   const reflection::ErrorCallback& onFormatError)
{
    return StandaloneTypeModel::deserialize(stream, obj, type, onFormatError);
}

// The type model's deep clone of obj; null for null.
inline Object delegate_deep_clone(const Object& obj)
{
    return StandaloneTypeModel::deep_clone(obj);
}

// Registers the record types and the type model's types, then stores the
// three functions above in reflection.
inline void install_serializer_delegates()
{
    register_all_record_types();
    register_all_proto_types();
    reflection::delegate_serialize = delegate_serialize;
    reflection::delegate_deserialize = delegate_deserialize;
    reflection::delegate_deep_clone = delegate_deep_clone;
}

}  // namespace program
