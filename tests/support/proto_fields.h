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

// The payload of a message's first field, which must be length-delimited:
// a kind part without its header.
inline std::string first_field_payload(const std::string& bytes)
{
    size_t at = 0;
    const auto varint = [&] {
        uint64_t value = 0;
        for (int shift = 0; at < bytes.size(); shift += 7) {
            const auto byte = static_cast<uint8_t>(bytes[at++]);
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    varint();
    const size_t length = static_cast<size_t>(varint());
    return bytes.substr(at, length);
}
