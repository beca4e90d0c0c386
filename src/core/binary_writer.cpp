/*
 * Appends encoded values to the end of one buffer, each method returning the writer so that calls
 * can be chained. Signed integers and floats are first turned into unsigned bits, and texts put
 * their length through seven_bit.
 */
#include "core/binary_writer.h"

#include <cstring>

BinaryWriter& BinaryWriter::byte(uint8_t value)
{
    bytes.push_back(value);
    return *this;
}

BinaryWriter& BinaryWriter::uint32(uint32_t value)
{
    // Shifting fixes the byte order whatever the host's: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
}

BinaryWriter& BinaryWriter::int32(int32_t value)
{
    return uint32(static_cast<uint32_t>(value));
}

BinaryWriter& BinaryWriter::int64(int64_t value)
{
    for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
    return *this;
}

BinaryWriter& BinaryWriter::single(float value)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000, written 00 00
    // 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return uint32(bits);
}

BinaryWriter& BinaryWriter::seven_bit(uint32_t value)
{
    // 300 is written as AC 02: the low seven bits with the high bit set, then 300 >> 7 = 2.
    while (value >= 0x80) {
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

BinaryWriter& BinaryWriter::string(const std::string& value)
{
    // The length counts bytes, not characters; an empty text is a single 0 byte.
    seven_bit(static_cast<uint32_t>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
}

BinaryWriter& BinaryWriter::utf8_char(char32_t c)
{
    if (c < 0x80) return byte(static_cast<uint8_t>(c));
    // U+00E9 becomes C3 A9.
    if (c < 0x800) return byte(static_cast<uint8_t>(0xC0 | c >> 6)).byte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    if (c < 0x10000)
        return byte(static_cast<uint8_t>(0xE0 | c >> 12))
            .byte(static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)))
            .byte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    return byte(static_cast<uint8_t>(0xF0 | c >> 18))
        .byte(static_cast<uint8_t>(0x80 | (c >> 12 & 0x3F)))
        .byte(static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)))
        .byte(static_cast<uint8_t>(0x80 | (c & 0x3F)));
}

BinaryWriter& BinaryWriter::raw(const std::vector<uint8_t>& value)
{
    return raw(value.data(), value.size());
}

BinaryWriter& BinaryWriter::raw(const uint8_t* data, size_t size)
{
    // The source must not lie inside this writer's own buffer, because insert may move it while
    // growing.
    bytes.insert(bytes.end(), data, data + size);
    return *this;
}
