#include "persistence/proto_reader.h"

#include "core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>

namespace {

const char* wire_type_name(WireType wireType)
{
    switch (wireType) {
    case WireType::Varint: return "Varint";
    case WireType::Fixed64: return "Fixed64";
    case WireType::LengthDelimited: return "LengthDelimited";
    case WireType::StartGroup: return "StartGroup";
    case WireType::EndGroup: return "EndGroup";
    case WireType::Fixed32: return "Fixed32";
    }
    return "?";
}

constexpr size_t MaxInputSize = INT32_MAX;

std::span<const uint8_t> checked(std::span<const uint8_t> bytes)
{
    if (bytes.size() > MaxInputSize) throw ArgumentOutOfRangeException("bytes", "Messages longer than 2 GB cannot be read.");
    return bytes;
}

// The whole stream, in blocks; a stream that fails ends there, as at its end.
std::vector<uint8_t> read_whole(std::istream& input)
{
    std::vector<uint8_t> bytes;
    constexpr size_t Block = 64 * 1024;
    while (input) {
        const size_t size = bytes.size();
        bytes.resize(size + Block);
        input.read(reinterpret_cast<char*>(bytes.data() + size), static_cast<std::streamsize>(Block));
        bytes.resize(size + static_cast<size_t>(input.gcount()));
        checked(bytes);
    }
    return bytes;
}

// The 7-bit groups of up to eight little-endian varint bytes, joined.
uint64_t join_groups(uint64_t word)
{
    word &= 0x7F7F7F7F7F7F7F7Full;
    word = (word & 0x007F007F007F007Full) | (word & 0x7F007F007F007F00ull) >> 1;
    word = (word & 0x00003FFF00003FFFull) | (word & 0x3FFF00003FFF0000ull) >> 2;
    return (word & 0x000000000FFFFFFFull) | (word & 0x0FFFFFFF00000000ull) >> 4;
}

std::string at(int64_t position) { return " at position " + std::to_string(position); }

}

ProtoReader::ProtoReader(std::span<const uint8_t> bytes)
    : _begin(checked(bytes).data()), _cursor(_begin), _end(_begin + bytes.size()), _bufferEnd(_end)
{
}

ProtoReader::ProtoReader(std::istream& input)
    : _owned(read_whole(input)), _begin(_owned.data()), _cursor(_begin), _end(_begin + _owned.size()), _bufferEnd(_end)
{
}

ProtoReader::~ProtoReader() = default;

// A header that does not fit in one byte, or a zero byte. A zero byte is
// field number 0 whatever follows; a header over 32 bits is malformed.
uint32_t ProtoReader::read_long_tag()
{
    if (*_cursor == 0) fail_zero_header();
    const uint8_t* start = _cursor;
    const uint64_t tag = read_varint();
    if (tag > UINT32_MAX) {
        _cursor = start;
        fail_malformed_varint();
    }
    return static_cast<uint32_t>(tag);
}

// A varint that does not fit in one byte, or one cut at the limit.
uint64_t ProtoReader::read_long_varint()
{
    const uint8_t* p = _cursor;
    if constexpr (std::endian::native == std::endian::little) {
        if (static_cast<size_t>(_bufferEnd - p) >= MaxVarintBytes) [[likely]] {
            // Eight bytes at once: the first byte without its high bit
            // ends the varint; the bytes before it give 7 bits each.
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t stops = ~word & 0x8080808080808080ull;
            size_t length;
            uint64_t value;
            if (stops != 0) {
                const int bits = std::countr_zero(stops) + 1;
                length = static_cast<size_t>(bits) / 8;
                value = join_groups(bits == 64 ? word : word & ((uint64_t{1} << bits) - 1));
            } else if (p[8] < 0x80) {
                length = 9;
                value = join_groups(word) | static_cast<uint64_t>(p[8]) << 56;
            } else if (p[9] < 0x80) {
                length = 10;
                value = join_groups(word) | static_cast<uint64_t>(p[8] & 0x7F) << 56 | static_cast<uint64_t>(p[9]) << 63;
            } else {
                length = MaxVarintBytes;  // too long, unless the limit cuts it first
                if (static_cast<size_t>(_end - p) >= length) fail_malformed_varint();
                value = 0;
            }
            // The bytes past the current limit belong to another message.
            if (length > static_cast<size_t>(_end - p)) fail_cut();
            _cursor = p + length;
            return value;
        }
    }
    uint64_t value = 0;
    for (size_t i = 0; i < MaxVarintBytes; ++i) {
        if (p == _end) fail_cut();
        const uint8_t byte = *p++;
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if (byte < 0x80) {
            _cursor = p;
            return value;
        }
    }
    fail_malformed_varint();
}

void ProtoReader::fail_zero_header() const { throw FormatException("Invalid field number 0" + at(position())); }

void ProtoReader::fail_header(uint32_t tag) const
{
    const uint32_t fieldNumber = tag >> 3;
    const uint32_t wireType = tag & 7;
    if (fieldNumber == 0) fail_zero_header();
    if (wireType == static_cast<uint32_t>(WireType::EndGroup)) {
        throw FormatException("Unexpected end of group " + std::to_string(fieldNumber) + at(position()));
    }
    throw FormatException("Invalid wire type " + std::to_string(wireType) + " for field " + std::to_string(fieldNumber) + at(position()));
}

void ProtoReader::fail_wire_type(WireType expected) const
{
    throw FormatException("Field " + std::to_string(_fieldNumber) + " has wire type " + wire_type_name(_wireType) + " where " + wire_type_name(expected) +
                          " was expected" + at(position()));
}

// A value cut off by the end of its sub-message is malformed; one cut off by
// the end of the input is truncated.
void ProtoReader::fail_cut()
{
    if (_openLimits > 0) {
        _cursor = _end;
        throw FormatException("A value runs past the end of its sub-message" + at(position()));
    }
    throw EndOfStreamException();
}

void ProtoReader::fail_malformed_varint() const { throw FormatException("Malformed varint" + at(position())); }

void ProtoReader::fail_length(uint64_t length) const
{
    if (_openLimits > 0) throw FormatException("Length " + std::to_string(length) + " runs past the end of its sub-message" + at(position()));
    throw EndOfStreamException();
}

void ProtoReader::fail_nesting() const
{
    throw FormatException("Sub-messages nested deeper than " + std::to_string(MaxNestingDepth) + " levels" + at(position()));
}

void ProtoReader::fail_not_read_to_end() const { throw FormatException("Sub-message not read to its end" + at(position())); }

void ProtoReader::fail_overflow() { throw OverflowException(); }

void ProtoReader::fail_boolean() { throw FormatException("Unexpected boolean value"); }

void ProtoReader::skip_bytes(size_t count)
{
    if (static_cast<size_t>(_end - _cursor) < count) fail_cut();
    _cursor += count;
}

void ProtoReader::skip_field()
{
    if (_wireType == WireType::StartGroup) {
        skip_group(_fieldNumber);
    } else {
        skip_value(_wireType, _fieldNumber);
    }
}

void ProtoReader::skip_value(WireType wireType, int32_t fieldNumber)
{
    switch (wireType) {
    case WireType::Varint: read_varint(); return;
    case WireType::Fixed64: skip_bytes(8); return;
    case WireType::LengthDelimited: _cursor += read_length(); return;
    case WireType::StartGroup: skip_group(fieldNumber); return;
    case WireType::Fixed32: skip_bytes(4); return;
    case WireType::EndGroup: break;
    }
    throw FormatException("Unexpected end of group " + std::to_string(fieldNumber) + at(position()));
}

// A group ends at the end-group header with its own field number.
void ProtoReader::skip_group(int32_t fieldNumber)
{
    if (_nesting >= MaxNestingDepth) fail_nesting();
    ++_nesting;
    for (;;) {
        if (_cursor == _end) {
            if (_openLimits > 0) {
                throw FormatException("Group " + std::to_string(fieldNumber) + " is not closed before the end of its sub-message" + at(position()));
            }
            throw EndOfStreamException();
        }
        const uint32_t tag = read_tag();
        const int32_t innerNumber = static_cast<int32_t>(tag >> 3);
        const uint32_t innerType = tag & 7;
        if (innerNumber == 0 || innerType > static_cast<uint32_t>(WireType::Fixed32)) fail_header(tag);
        if (innerType == static_cast<uint32_t>(WireType::EndGroup)) {
            if (innerNumber != fieldNumber) {
                throw FormatException("Group " + std::to_string(fieldNumber) + " closed by the end of group " + std::to_string(innerNumber) + at(position()));
            }
            break;
        }
        skip_value(static_cast<WireType>(innerType), innerNumber);
    }
    --_nesting;
}

Array<uint8_t> ProtoReader::read_bytes()
{
    expect_wire_type(WireType::LengthDelimited);
    const size_t length = read_length();
    Array<uint8_t> block(static_cast<int32_t>(length));
    std::copy(_cursor, _cursor + length, block.data());
    _cursor += length;
    return block;
}
