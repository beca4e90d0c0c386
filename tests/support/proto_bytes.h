#pragma once
// Byte helpers for the tests of the protobuf type model: the bare message of
// a record, a record read back from bytes, and bytes written as hex text.

#include "persistence/standalone_type_model.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

inline std::string proto_bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

inline std::span<const uint8_t> proto_span(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

template <class T>
std::string proto_write(const T& value)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, box(value));
    return bytes;
}

// Reads bytes into present (a class instance or value; null reads into a new one).
template <class T>
T proto_read(const std::string& bytes, const T& present = T{})
{
    return unbox<T>(StandaloneTypeModel::deserialize(proto_span(bytes), box(present), type_of<T>()));
}
