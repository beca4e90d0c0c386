#include "persistence/proto_reader.h"

#include "core/exceptions.h"

#include <algorithm>
#include <bit>
#include <climits>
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

int checked_size(std::span<const uint8_t> bytes)
{
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ArgumentOutOfRangeException("bytes", "Messages longer than 2 GB cannot be read.");
    return static_cast<int>(bytes.size());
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
        checked_size(bytes);
    }
    return bytes;
}

std::string at(int64_t position) { return " at position " + std::to_string(position); }

// Our own nesting limit and the 2 GB input limit are the ones that count; the
// coded stream's defaults may be lower on other versions of the library.
void lift_limits(google::protobuf::io::CodedInputStream& in)
{
    in.SetTotalBytesLimit(INT_MAX);
    in.SetRecursionLimit(INT_MAX);
}

}

ProtoReader::ProtoReader(std::span<const uint8_t> bytes) : _in(bytes.data(), checked_size(bytes)), _inputEnd(bytes.data() + bytes.size())
{
    lift_limits(_in);
}

ProtoReader::ProtoReader(std::istream& input)
    : _owned(read_whole(input)), _in(_owned.data(), checked_size(_owned)), _inputEnd(_owned.data() + _owned.size())
{
    lift_limits(_in);
}

ProtoReader::~ProtoReader() = default;

// A zero from the coded stream is a zero byte, a failed read or a header that
// decodes to 0 in more than one byte. A header of five bytes or more may have
// lost bits over 32, which the coded stream drops: it is decoded again whole.
uint32_t ProtoReader::check_rare_tag(uint32_t tag, const uint8_t* start)
{
    const uint8_t* end = next_bytes();
    const int64_t startPosition = position() - (end - start);
    if (*start == 0) fail_zero_header(startPosition);
    if (end == start || (end[-1] & 0x80) != 0) fail_varint();
    google::protobuf::io::CodedInputStream header(start, static_cast<int>(end - start));
    uint64_t whole = 0;
    if (!header.ReadVarint64(&whole) || whole > UINT32_MAX) fail_malformed_varint(startPosition);
    if (tag == 0) fail_zero_header(position());
    return tag;
}

namespace {

// The 7-bit groups of the eight bytes of word (its low byte first), side by
// side: 56 bits, in three steps of shifts and masks.
uint64_t join_seven_bit_groups(uint64_t word)
{
    word &= 0x7F7F7F7F7F7F7F7Full;
    word = (word & 0x007F007F007F007Full) | ((word & 0x7F007F007F007F00ull) >> 1);
    word = (word & 0x00003FFF00003FFFull) | ((word & 0x3FFF00003FFF0000ull) >> 2);
    return (word & 0x000000000FFFFFFFull) | ((word & 0x0FFFFFFF00000000ull) >> 4);
}

}

// A varint of two bytes or more. When eight bytes of the input follow, they
// are taken as one word: the first byte without the continuation bit ends the
// varint, which is taken when it ends before the limit (a ninth and tenth byte
// are read on their own). Otherwise, when it must end before the limit (the
// last byte before it ends a varint), it is decoded byte by byte with no check
// of the end; else the coded stream decodes it with its checks. Bits past the
// 64th (in the tenth byte) are dropped, as libprotobuf's parsers drop them.
uint64_t ProtoReader::read_long_varint()
{
    const void* data;
    int size;
    _in.GetDirectBufferPointerInline(&data, &size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if constexpr (std::endian::native == std::endian::little) {
        if (_inputEnd - bytes >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes, sizeof word);
            if (const uint64_t ends = ~word & 0x8080808080808080ull) {
                const int lastBit = std::countr_zero(ends);
                const int length = (lastBit + 1) / 8;
                if (length <= size) {
                    _in.Skip(length);
                    return join_seven_bit_groups(word & (~0ull >> (63 - lastBit)));
                }
            } else if (size >= MaxVarintBytes) {
                const uint64_t low = join_seven_bit_groups(word);
                if (bytes[8] < 0x80) {
                    _in.Skip(9);
                    return low | uint64_t{bytes[8]} << 56;
                }
                if (bytes[9] < 0x80) {
                    _in.Skip(10);
                    return low | uint64_t{bytes[8] & 0x7Fu} << 56 | uint64_t{bytes[9]} << 63;
                }
                fail_varint();
            }
        }
    }
    uint64_t value = 0;
    if (size > 0 && bytes[size - 1] < 0x80) {
        for (int i = 0;; ++i) {
            const uint64_t byte = bytes[i];
            value |= (byte & 0x7F) << (7 * i);
            if (byte < 0x80) {
                _in.Skip(i + 1);
                return value;
            }
        }
    }
    if (!_in.ReadVarint64(&value)) fail_varint();
    return value;
}

void ProtoReader::fail_zero_header(int64_t where) const { throw FormatException("Invalid field number 0" + at(where)); }

void ProtoReader::fail_header(uint32_t tag) const
{
    const uint32_t fieldNumber = tag >> 3;
    const uint32_t wireType = tag & 7;
    if (fieldNumber == 0) fail_zero_header(position());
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

// A varint the coded stream could not read: it leaves one of ten bytes or
// more that all carry the continuation bit unread (malformed), and reads one
// cut off by the current limit up to it.
void ProtoReader::fail_varint()
{
    if (bytes_left() >= MaxVarintBytes) fail_malformed_varint(position());
    fail_cut();
}

// A value cut off by the end of its sub-message is malformed; one cut off by
// the end of the input is truncated.
void ProtoReader::fail_cut()
{
    if (_openLimits > 0) {
        _in.Skip(bytes_left());
        throw FormatException("A value runs past the end of its sub-message" + at(position()));
    }
    throw EndOfStreamException();
}

void ProtoReader::fail_malformed_varint(int64_t where) const { throw FormatException("Malformed varint" + at(where)); }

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

void ProtoReader::skip_bytes(int count)
{
    if (bytes_left() < count) fail_cut();
    _in.Skip(count);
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
    case WireType::LengthDelimited: _in.Skip(read_length()); return;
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
        if (at_limit()) {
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
    const int length = read_length();
    Array<uint8_t> block(length);
    const uint8_t* bytes = next_bytes();
    std::copy(bytes, bytes + length, block.data());
    _in.Skip(length);
    return block;
}
