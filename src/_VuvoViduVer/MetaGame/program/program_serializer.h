#pragma once
// The program's serialise, deserialise and deep-clone functions, backed by
// the protobuf type model, and their installation into reflection's entry
// points. install_serializer_delegates() runs once on the main thread at
// start-up, before any file is read; it registers the record types and the
// type model first, and nothing replaces the functions afterwards. The
// functions themselves may run on any thread (the model is read-only).

#include "core/stream.h"
#include "persistence/serialization_entry_points.h"

#include <ostream>

namespace program {

// Writes obj's bare protobuf message to the stream.
void delegate_serialize(std::ostream& stream, const Object& obj);

// Reads one message running to the end of the stream into obj or a new
// object of type (obj's type when null); see reflection::DeserializeFunction.
Object delegate_deserialize(Stream& stream, const Object& obj, const Type* type,
                            const reflection::ErrorCallback& onFormatError);

// The type model's deep clone of obj; null for null.
Object delegate_deep_clone(const Object& obj);

// Registers the record types and the type model's types, then stores the
// three functions above in reflection.
void install_serializer_delegates();

}  // namespace program
