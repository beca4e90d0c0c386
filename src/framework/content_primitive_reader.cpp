/*
 * Turns a byte stream into integers, floats, characters, strings and blocks while counting down a
 * byte budget. Data is taken from the stream in read_into alone, which also lowers the budget, so
 * the larger readers inherit its checks for an exhausted budget and an early end of stream.
 * Failures throw, so a caller never gets a partly read value.
 */
#include "framework/content_primitive_reader.h"

#include "core/exceptions.h"

#include <algorithm>
#include <cstring>

namespace fna {

namespace {

constexpr uint32_t blockGrowth = 1u << 20;

}  // namespace

std::string ContentPrimitiveReader::prefixed(const std::string& cause) const
{
    return "Error loading \"" + _assetName + "\". " + cause;
}

void ContentPrimitiveReader::fail_malformed(const std::string& cause) const
{
    throw Exception(prefixed(cause));
}

void ContentPrimitiveReader::fail_not_supported(const std::string& cause) const
{
    throw NotSupportedException(prefixed(cause));
}

void ContentPrimitiveReader::fail_truncated() const
{
    throw IOException(prefixed("The content file ends before its content does."));
}

void ContentPrimitiveReader::read_into(uint8_t* buffer, int32_t count)
{
    // Checked before the stream is read; the budget goes down only once the whole count has
    // arrived.
    if (count > _budget) fail_truncated();
    int32_t done = 0;
    while (done < count) {
        // Read may deliver fewer bytes than asked, so the loop carries on from done; 0 means the
        // stream has ended.
        const int32_t read = _stream.Read(buffer, done, count - done);
        if (read == 0) fail_truncated();
        done += read;
    }
    _budget -= count;
}

uint8_t ContentPrimitiveReader::read_byte()
{
    uint8_t value = 0;
    read_into(&value, 1);
    return value;
}

bool ContentPrimitiveReader::read_boolean()
{
    return read_byte() != 0;
}

uint32_t ContentPrimitiveReader::read_uint32()
{
    uint8_t bytes[4];
    read_into(bytes, 4);
    // Each byte is widened to unsigned first: a top byte of 0x80 or more would otherwise be
    // shifted into the sign bit of an int.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

int32_t ContentPrimitiveReader::read_int32()
{
    return static_cast<int32_t>(read_uint32());
}

float ContentPrimitiveReader::read_single()
{
    const uint32_t bits = read_uint32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The bytes AC 02 give 0x2C | 2 << 7 = 300. Of a fifth byte, at shift 28, only the low four bits
// fit; FF FF FF FF 0F gives -1, which read_7bit_encoded_count refuses.
int32_t ContentPrimitiveReader::read_7bit_encoded_int()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = read_byte();
        value |= uint32_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return static_cast<int32_t>(value);
    }
    fail_malformed("A 7-bit encoded integer is longer than 5 bytes.");
}

int32_t ContentPrimitiveReader::read_7bit_encoded_count(const char* what)
{
    const int32_t count = read_7bit_encoded_int();
    if (count < 0) fail_malformed(std::string("The ") + what + " count is negative.");
    return count;
}

std::string ContentPrimitiveReader::read_string()
{
    const int32_t length = read_7bit_encoded_count("string length");
    const std::vector<uint8_t> bytes = read_bytes(static_cast<uint32_t>(length));
    return std::string(bytes.begin(), bytes.end());
}

// The lead byte sets how many continuation bytes follow, and each adds six bits: E2 82 AC starts
// at 2, becomes 0x82, then 0x20AC.
char32_t ContentPrimitiveReader::read_char()
{
    const uint8_t lead = read_byte();
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07u, smallest = 0x10000;
    } else {
        fail_malformed("A character is not valid UTF-8.");
    }
    for (int i = 0; i < extra; ++i) {
        const uint8_t next = read_byte();
        if ((next & 0xC0) != 0x80) fail_malformed("A character is not valid UTF-8.");
        value = value << 6 | (next & 0x3Fu);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), surrogate halves and values past
    // the last code point.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        fail_malformed("A character is not valid UTF-8.");
    return value;
}

std::vector<uint8_t> ContentPrimitiveReader::read_bytes(uint32_t count)
{
    // Fails before any room is reserved; read_into alone would notice only at the piece that
    // crosses the budget.
    if (count > _budget) fail_truncated();
    std::vector<uint8_t> bytes;
    // A stream that may still hold the whole block: room for all of it at
    // once, so growing never copies what was read (a doubling copy peaked at
    // twice a large texture level). Room the stream cannot fill is never
    // asked for; room it could fill but does not stays untouched.
    const std::optional<int64_t> mayGive = _stream.max_remaining();
    if (mayGive && count <= *mayGive) bytes.reserve(count);
    while (bytes.size() < count) {
        // A block of 2.5 MiB is read as 1, 1 and 0.5 MiB. The cap also keeps the cast to int32_t
        // below in range.
        const size_t chunk = std::min<size_t>(blockGrowth, count - bytes.size());
        const size_t at = bytes.size();
        bytes.resize(at + chunk);
        read_into(bytes.data() + at, static_cast<int32_t>(chunk));
    }
    return bytes;
}

}  // namespace fna
