#pragma once
// Byte sequences written as hex text ("1A 04 08 80 80 04"), and the bytes a
// writer function produces, for the tests of the wire layer.

#include "persistence/proto_writer.h"

#include <cstdint>
#include <span>
#include <sstream>
#include <string>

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

// The canonical varint of value.
inline std::string varint(uint64_t value)
{
    std::string bytes;
    for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
    bytes.push_back(static_cast<char>(value));
    return bytes;
}

inline std::span<const uint8_t> as_span(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

template <class Write>
std::string written_bytes(Write write)
{
    std::string out;
    ProtoWriter writer(out);
    write(writer);
    writer.flush();
    return out;
}
