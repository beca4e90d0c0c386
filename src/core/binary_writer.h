#pragma once
// BinaryWriter: appends values to a byte buffer in the layout of .NET's
// BinaryWriter, which the data containers and the framework content files
// share: integers and singles little-endian, booleans as one byte, counts as
// 7-bit groups (low group first, high bit set on every byte but the last),
// texts as their UTF-8 byte count in 7-bit groups followed by the bytes, and
// single characters as their UTF-8 encoding.
//
// The writers of those formats (persistence/data_container_writer.h,
// persistence/texture_container_writer.h, framework/content_writer.h) build
// on it; ContainerReader and the content reader read the same layout back.
//
// Cost: each call appends to `bytes`, which grows as a std::vector does.
// Nothing is validated: a character above U+10FFFF or a surrogate is encoded
// as its bits say. One thread at a time per writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BinaryWriter {
public:
    BinaryWriter& byte(uint8_t value);
    BinaryWriter& boolean(bool value) { return byte(value ? 1 : 0); }
    BinaryWriter& int32(int32_t value);
    BinaryWriter& uint32(uint32_t value);
    BinaryWriter& int64(int64_t value);
    BinaryWriter& single(float value);
    BinaryWriter& seven_bit(uint32_t value);
    BinaryWriter& string(const std::string& value);
    BinaryWriter& utf8_char(char32_t value);
    BinaryWriter& raw(const std::vector<uint8_t>& value);
    BinaryWriter& raw(const uint8_t* data, size_t size);

    std::vector<uint8_t> bytes;
};
