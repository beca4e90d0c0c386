#include "persistence/proto_reader.h"

#include "core/exceptions.h"

#include <algorithm>
#include <bit>
#include <climits>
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

std::string at(int64_t position) { return " at position " + std::to_string(position); }

}

ProtoReader::ProtoReader(std::span<const uint8_t> bytes) : _in(bytes.data(), checked_size(bytes)) {}

ProtoReader::ProtoReader(std::istream& input)
    : _stream(std::make_unique<google::protobuf::io::IstreamInputStream>(&input)), _in(_stream.get())
{
}

ProtoReader::~ProtoReader() = default;

// The next header, or 0 at the end of the current message or input. The
// coded stream also gives 0 for a zero byte and for a broken or cut varint, so
// a zero byte is looked for first and the other failures are told apart after.
uint32_t ProtoReader::read_tag()
{
    const void* data;
    int available;
    _in.GetDirectBufferPointerInline(&data, &available);
    if (available == 0 && !_in.GetDirectBufferPointer(&data, &available)) available = 0;
    if (available > 0 && *static_cast<const uint8_t*>(data) == 0) fail_header();
    const uint32_t tag = _in.ReadTagNoLastTag();
    if (tag == 0 && !_in.ConsumedEntireMessage()) fail_read();
    return tag;
}

int32_t ProtoReader::read_field_header()
{
    uint32_t tag = _pendingTag;
    _pendingTag = 0;
    if (tag == 0) tag = read_tag();
    if (tag == 0) {
        _fieldNumber = 0;
        return 0;
    }
    return accept_header(tag);
}

bool ProtoReader::try_read_field_header(int32_t fieldNumber)
{
    uint32_t tag = _pendingTag;
    if (tag == 0) tag = read_tag();
    if (tag == 0) return false;
    if (static_cast<int32_t>(tag >> 3) != fieldNumber) {
        _pendingTag = tag;
        return false;
    }
    _pendingTag = 0;
    accept_header(tag);
    return true;
}

int32_t ProtoReader::accept_header(uint32_t tag)
{
    const int32_t fieldNumber = static_cast<int32_t>(tag >> 3);
    const uint32_t wireType = tag & 7;
    if (fieldNumber == 0) fail_header();
    if (wireType > static_cast<uint32_t>(WireType::Fixed32)) {
        throw FormatException("Invalid wire type " + std::to_string(wireType) + " for field " + std::to_string(fieldNumber) + at(position()));
    }
    if (wireType == static_cast<uint32_t>(WireType::EndGroup)) {
        throw FormatException("Unexpected end of group " + std::to_string(fieldNumber) + at(position()));
    }
    _fieldNumber = fieldNumber;
    _wireType = static_cast<WireType>(wireType);
    return fieldNumber;
}

void ProtoReader::fail_header() const { throw FormatException("Invalid field number 0" + at(position())); }

// Tells apart, after a failed read, a value cut off by the end of its
// sub-message (malformed), by the end of the input (truncated) and a varint
// over ten bytes or a header over 32 bits (malformed).
void ProtoReader::fail_read()
{
    if (_openLimits > 0 && _in.BytesUntilLimit() == 0) {
        throw FormatException("A value runs past the end of its sub-message" + at(position()));
    }
    const void* data;
    int available;
    if (!_in.GetDirectBufferPointer(&data, &available)) throw EndOfStreamException();
    throw FormatException("Malformed varint" + at(position()));
}

void ProtoReader::expect_wire_type(WireType wireType) const
{
    if (_wireType != wireType) {
        throw FormatException("Field " + std::to_string(_fieldNumber) + " has wire type " + wire_type_name(_wireType) + " where " + wire_type_name(wireType) +
                              " was expected" + at(position()));
    }
}

uint64_t ProtoReader::read_varint()
{
    uint64_t value;
    if (!_in.ReadVarint64(&value)) fail_read();
    return value;
}

// A length is checked against the bytes known to remain before anything is
// allocated or skipped: those of the enclosing sub-message, or of the input
// when it is in memory. A stream's true end is found when reading reaches it.
int32_t ProtoReader::read_length()
{
    const uint64_t length = read_varint();
    const int remaining = _in.BytesUntilLimit();
    if (remaining >= 0 && length > static_cast<uint64_t>(remaining)) {
        if (_openLimits > 0) throw FormatException("Length " + std::to_string(length) + " runs past the end of its sub-message" + at(position()));
        throw EndOfStreamException();
    }
    if (length > static_cast<uint64_t>(INT32_MAX)) throw EndOfStreamException();
    return static_cast<int32_t>(length);
}

template <class Append>
void ProtoReader::read_block(int32_t size, Append append)
{
    while (size > 0) {
        const void* data;
        int available;
        if (!_in.GetDirectBufferPointer(&data, &available) || available <= 0) fail_read();
        const int count = std::min(available, size);
        append(static_cast<const char*>(data), count);
        _in.Skip(count);
        size -= count;
    }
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
    case WireType::Varint:
        read_varint();
        return;
    case WireType::Fixed64: {
        uint64_t ignored;
        if (!_in.ReadLittleEndian64(&ignored)) fail_read();
        return;
    }
    case WireType::LengthDelimited:
        if (!_in.Skip(read_length())) fail_read();
        return;
    case WireType::StartGroup:
        skip_group(fieldNumber);
        return;
    case WireType::Fixed32: {
        uint32_t ignored;
        if (!_in.ReadLittleEndian32(&ignored)) fail_read();
        return;
    }
    case WireType::EndGroup:
        break;
    }
    throw FormatException("Unexpected end of group " + std::to_string(fieldNumber) + at(position()));
}

// A group ends at the end-group header with its own field number.
void ProtoReader::skip_group(int32_t fieldNumber)
{
    enter_nesting();
    for (;;) {
        const uint32_t tag = read_tag();
        if (tag == 0) {
            if (_openLimits > 0 && _in.BytesUntilLimit() == 0) {
                throw FormatException("Group " + std::to_string(fieldNumber) + " is not closed before the end of its sub-message" + at(position()));
            }
            throw EndOfStreamException();
        }
        const int32_t innerNumber = static_cast<int32_t>(tag >> 3);
        const uint32_t innerType = tag & 7;
        if (innerNumber == 0) fail_header();
        if (innerType > static_cast<uint32_t>(WireType::Fixed32)) {
            throw FormatException("Invalid wire type " + std::to_string(innerType) + " for field " + std::to_string(innerNumber) + at(position()));
        }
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

void ProtoReader::enter_nesting()
{
    if (_nesting >= MaxNestingDepth) {
        throw FormatException("Sub-messages nested deeper than " + std::to_string(MaxNestingDepth) + " levels" + at(position()));
    }
    ++_nesting;
}

ProtoReader::SubMessage ProtoReader::open_sub_message()
{
    expect_wire_type(WireType::LengthDelimited);
    const int32_t length = read_length();
    enter_nesting();
    ++_openLimits;
    return SubMessage(_in.PushLimit(length));
}

ProtoReader::SubMessage ProtoReader::open_packed_block(WireType elementType)
{
    SubMessage token = open_sub_message();
    _wireType = elementType;
    return token;
}

bool ProtoReader::has_more_in_packed_block() const { return _in.BytesUntilLimit() > 0; }

void ProtoReader::close_sub_message(SubMessage token)
{
    if (_pendingTag != 0) throw FormatException("Sub-message not read to its end" + at(position()));
    if (_in.BytesUntilLimit() > 0) {
        const void* data;
        int available;
        if (!_in.GetDirectBufferPointer(&data, &available)) throw EndOfStreamException();
        throw FormatException("Sub-message not read to its end" + at(position()));
    }
    _in.PopLimit(token.outerLimit);
    --_openLimits;
    --_nesting;
}

int32_t ProtoReader::read_int32()
{
    expect_wire_type(WireType::Varint);
    const uint64_t value = read_varint();
    // The five-byte form of a negative value (what writers that do not
    // sign-extend give) and the canonical ten-byte form both read back.
    if (value <= UINT32_MAX) return static_cast<int32_t>(static_cast<uint32_t>(value));
    if (static_cast<int64_t>(value) >= INT32_MIN && static_cast<int64_t>(value) < 0) return static_cast<int32_t>(static_cast<int64_t>(value));
    throw OverflowException();
}

int64_t ProtoReader::read_int64()
{
    expect_wire_type(WireType::Varint);
    return static_cast<int64_t>(read_varint());
}

uint32_t ProtoReader::read_uint32()
{
    expect_wire_type(WireType::Varint);
    const uint64_t value = read_varint();
    if (value > UINT32_MAX) throw OverflowException();
    return static_cast<uint32_t>(value);
}

uint64_t ProtoReader::read_uint64()
{
    expect_wire_type(WireType::Varint);
    return read_varint();
}

int16_t ProtoReader::read_int16()
{
    const int32_t value = read_int32();
    if (value < INT16_MIN || value > INT16_MAX) throw OverflowException();
    return static_cast<int16_t>(value);
}

uint16_t ProtoReader::read_uint16()
{
    const uint32_t value = read_uint32();
    if (value > UINT16_MAX) throw OverflowException();
    return static_cast<uint16_t>(value);
}

uint8_t ProtoReader::read_byte()
{
    const uint32_t value = read_uint32();
    if (value > UINT8_MAX) throw OverflowException();
    return static_cast<uint8_t>(value);
}

bool ProtoReader::read_bool()
{
    expect_wire_type(WireType::Varint);
    switch (read_varint()) {
    case 0: return false;
    case 1: return true;
    default: throw FormatException("Unexpected boolean value");
    }
}

float ProtoReader::read_single()
{
    expect_wire_type(WireType::Fixed32);
    uint32_t bits;
    if (!_in.ReadLittleEndian32(&bits)) fail_read();
    return std::bit_cast<float>(bits);
}

std::string ProtoReader::read_string()
{
    expect_wire_type(WireType::LengthDelimited);
    std::string text;
    read_block(read_length(), [&](const char* data, int count) { text.append(data, static_cast<size_t>(count)); });
    return text;
}

Array<uint8_t> ProtoReader::read_bytes()
{
    const std::string bytes = read_string();
    Array<uint8_t> block(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block.data());
    return block;
}
