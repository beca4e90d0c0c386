#pragma once
// Byte helpers for the tests of the protobuf type model: the bare message of
// a record, a record read back from bytes, and bytes written as hex text
// ("1A 04 08 80 80 04") and back.

#include "persistence/standalone_type_model.h"
#include "persistence/type_of.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>

inline std::string proto_bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

inline std::string hex_bytes(const std::string& hex)
{
    std::string bytes;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<char>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

inline std::string to_hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        if (!hex.empty()) hex.push_back(' ');
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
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
