#pragma once
// Canonical varints and the bytes a writer function produces, for the tests
// of the wire layer; hex text comes from support/proto_bytes.h.

#include "persistence/proto_writer.h"
#include "support/proto_bytes.h"

#include <cstdint>
#include <span>
#include <string>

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
