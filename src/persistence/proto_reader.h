#pragma once
// ProtoReader: the low-level protobuf reader under every record's generated
// reader. It walks the fields of the current message (read_field_header gives
// 0 at its end), reads one value of the current field by the member's declared
// type, skips fields of every wire type, and opens sub-messages and packed
// blocks as nested limits.
//
// Every read checks the current field's wire type (a Varint for integers and
// booleans, Fixed32 for Single, LengthDelimited for strings, byte blocks,
// sub-messages and packed blocks). Within a packed block the wire type is the
// element's, given to open_packed_block.
//
// Hostile input is always an exception, never undefined behaviour, and no
// allocation is larger than the bytes that are really there:
//   FormatException: a field number 0, a wire type 6 or 7, an end-group
//     header outside its group, a wire type that does not suit the read, a
//     varint longer than ten bytes or a header over 32 bits ("Malformed
//     varint"), a length or value that runs past the end of its enclosing
//     sub-message, a sub-message not read to its end, more than
//     MaxNestingDepth nested sub-messages or groups, and a Boolean other than
//     0 or 1 ("Unexpected boolean value").
//   EndOfStreamException: the input ends inside a field or a sub-message.
//   OverflowException: a value outside the declared type (Int32 accepts the
//     ten-byte sign-extended form and the five-byte form of a negative value).
//
// Cost: every header and value is read by libprotobuf's CodedInputStream over
// the bytes in memory (a stream is first read whole; the message ends with it
// anyway), through its inline one-byte paths; longer varints go to its own
// decoders. Sub-messages and packed blocks are its limits. Our checks are
// compares inline, and only their failures leave this header. It copies
// nothing but strings and byte blocks. Input is limited to 2 GB.
// Thread-safety: one reader per thread and per message; not synchronised.

#include "core/array.h"
#include "persistence/proto_wire_type.h"

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

class ProtoReader {
public:
    // Nesting deeper than this is taken as hostile: real records stay far
    // below, and each level costs a stack frame of the generated readers.
    static constexpr int32_t MaxNestingDepth = 256;

    // Returned by open_sub_message and open_packed_block; hand it back to
    // close_sub_message.
    class SubMessage {
        friend class ProtoReader;
        explicit SubMessage(google::protobuf::io::CodedInputStream::Limit outerLimit) : outerLimit(outerLimit) {}
        google::protobuf::io::CodedInputStream::Limit outerLimit;
    };

    // Reads the bytes, which must outlive the reader; the message ends with them.
    explicit ProtoReader(std::span<const uint8_t> bytes);
    // Reads from the stream; the message ends with the stream.
    explicit ProtoReader(std::istream& input);
    ProtoReader(const ProtoReader&) = delete;
    ProtoReader& operator=(const ProtoReader&) = delete;
    ~ProtoReader();

    // The next field's number, or 0 at the end of the current message.
    // Inline wherever it is read: the readers of small records call it after
    // each member.
    [[gnu::always_inline]] int32_t read_field_header()
    {
        uint32_t tag = _pendingTag;
        if (tag == 0) {
            if (at_limit()) {
                _fieldNumber = 0;
                return 0;
            }
            tag = read_tag();
        } else {
            _pendingTag = 0;
            _pendingBytes = 0;
        }
        return accept_header(tag);
    }
    // Reads the next field header only when it carries fieldNumber (the next
    // element of a run of repeated fields); otherwise leaves it for
    // read_field_header and returns false.
    bool try_read_field_header(int32_t fieldNumber)
    {
        if (_pendingTag != 0 || at_limit()) return false;
        const uint8_t* start = next_bytes();
        const uint32_t tag = read_tag();
        if (static_cast<int32_t>(tag >> 3) != fieldNumber) {
            // The coded stream cannot step back: the header waits here.
            _pendingTag = tag;
            _pendingBytes = static_cast<int32_t>(next_bytes() - start);
            return false;
        }
        accept_header(tag);
        return true;
    }
    int32_t field_number() const { return _fieldNumber; }
    WireType wire_type() const { return _wireType; }
    // FormatException when the current field's wire type is not wireType.
    void expect_wire_type(WireType wireType) const
    {
        if (_wireType != wireType) fail_wire_type(wireType);
    }
    void skip_field();

    // Enters the current length-delimited field as a message of its own.
    [[nodiscard]] SubMessage open_sub_message()
    {
        expect_wire_type(WireType::LengthDelimited);
        const int length = read_length();
        if (_nesting >= MaxNestingDepth) fail_nesting();
        ++_nesting;
        ++_openLimits;
        return SubMessage(_in.PushLimit(length));
    }
    // Enters the current length-delimited field as values of elementType
    // back to back; read them while has_more_in_packed_block().
    [[nodiscard]] SubMessage open_packed_block(WireType elementType)
    {
        SubMessage token = open_sub_message();
        _wireType = elementType;
        return token;
    }
    bool has_more_in_packed_block() { return !at_limit(); }
    // Leaves a sub-message or packed block, which must have been read to its end.
    void close_sub_message(SubMessage token)
    {
        if (_pendingTag != 0 || !at_limit()) fail_not_read_to_end();
        _in.PopLimit(token.outerLimit);
        --_openLimits;
        --_nesting;
    }

    int32_t read_int32()
    {
        expect_wire_type(WireType::Varint);
        const uint64_t value = read_varint();
        // The five-byte form of a negative value (what writers that do not
        // sign-extend give) and the canonical ten-byte form both read back.
        if (value <= UINT32_MAX) return static_cast<int32_t>(static_cast<uint32_t>(value));
        if (static_cast<int64_t>(value) < INT32_MIN || static_cast<int64_t>(value) >= 0) fail_overflow();
        return static_cast<int32_t>(static_cast<int64_t>(value));
    }
    int64_t read_int64()
    {
        expect_wire_type(WireType::Varint);
        return static_cast<int64_t>(read_varint());
    }
    uint32_t read_uint32()
    {
        expect_wire_type(WireType::Varint);
        const uint64_t value = read_varint();
        if (value > UINT32_MAX) fail_overflow();
        return static_cast<uint32_t>(value);
    }
    uint64_t read_uint64()
    {
        expect_wire_type(WireType::Varint);
        return read_varint();
    }
    int16_t read_int16()
    {
        const int32_t value = read_int32();
        if (value < INT16_MIN || value > INT16_MAX) fail_overflow();
        return static_cast<int16_t>(value);
    }
    uint16_t read_uint16()
    {
        const uint32_t value = read_uint32();
        if (value > UINT16_MAX) fail_overflow();
        return static_cast<uint16_t>(value);
    }
    uint8_t read_byte()
    {
        const uint32_t value = read_uint32();
        if (value > UINT8_MAX) fail_overflow();
        return static_cast<uint8_t>(value);
    }
    bool read_bool()
    {
        expect_wire_type(WireType::Varint);
        const uint64_t value = read_varint();
        if (value > 1) fail_boolean();
        return value == 1;
    }
    float read_single()
    {
        expect_wire_type(WireType::Fixed32);
        uint32_t bits;
        if (!_in.ReadLittleEndian32(&bits)) fail_cut();
        return std::bit_cast<float>(bits);
    }
    std::string read_string()
    {
        expect_wire_type(WireType::LengthDelimited);
        const int length = read_length();
        std::string text(reinterpret_cast<const char*>(next_bytes()), static_cast<size_t>(length));
        _in.Skip(length);
        return text;
    }
    Array<uint8_t> read_bytes();

    // Bytes consumed so far; a header left for the next read is not.
    int64_t position() const { return _in.CurrentPosition() - _pendingBytes; }

private:
    // The bytes from the current position to the current limit (the end of the
    // sub-message or packed block, else of the input): over bytes in memory
    // the coded stream's buffer ends there.
    const uint8_t* next_bytes()
    {
        const void* data;
        int size;
        _in.GetDirectBufferPointerInline(&data, &size);
        return static_cast<const uint8_t*>(data);
    }
    int bytes_left()
    {
        const void* data;
        int size;
        _in.GetDirectBufferPointerInline(&data, &size);
        return size;
    }
    bool at_limit() { return bytes_left() == 0; }

    // The next header; the caller has made sure that a byte is left. A first
    // byte of 1 to 127 is the whole header.
    [[gnu::always_inline]] uint32_t read_tag()
    {
        const uint8_t* start = next_bytes();
        if (*start - 1u < 0x7Fu) [[likely]] return _in.ReadTagNoLastTag();
        return read_long_tag(start);
    }
    // The coded stream gives 0 for a zero byte and for a failed read, and
    // keeps only the low 32 bits of a longer header; both are rare and checked
    // out of line.
    uint32_t read_long_tag(const uint8_t* start)
    {
        const uint32_t tag = _in.ReadTagNoLastTag();
        if (tag == 0 || next_bytes() - start >= MaxVarint32Bytes) [[unlikely]] return check_rare_tag(tag, start);
        return tag;
    }
    int32_t accept_header(uint32_t tag)
    {
        const int32_t fieldNumber = static_cast<int32_t>(tag >> 3);
        const uint32_t wireType = tag & 7;
        // Wire types 4 (end of a group outside it), 6 and 7 are refused.
        if (fieldNumber == 0 || ((0xD0u >> wireType) & 1u)) fail_header(tag);
        _fieldNumber = fieldNumber;
        _wireType = static_cast<WireType>(wireType);
        return fieldNumber;
    }
    // One byte inline; longer varints are decoded out of line.
    uint64_t read_varint()
    {
        const void* data;
        int size;
        _in.GetDirectBufferPointerInline(&data, &size);
        if (size > 0) [[likely]] {
            const uint8_t first = *static_cast<const uint8_t*>(data);
            if (first < 0x80) {
                _in.Skip(1);
                return first;
            }
        }
        return read_long_varint();
    }
    // A length checked against the bytes that remain in the current message.
    int read_length()
    {
        const uint64_t length = read_varint();
        if (length > static_cast<uint64_t>(bytes_left())) fail_length(length);
        return static_cast<int>(length);
    }

    static constexpr int MaxVarint32Bytes = 5;
    static constexpr int MaxVarintBytes = 10;

    uint64_t read_long_varint();
    uint32_t check_rare_tag(uint32_t tag, const uint8_t* start);
    void skip_value(WireType wireType, int32_t fieldNumber);
    void skip_bytes(int count);
    void skip_group(int32_t fieldNumber);
    [[noreturn]] void fail_header(uint32_t tag) const;
    [[noreturn]] void fail_zero_header(int64_t where) const;
    [[noreturn]] void fail_wire_type(WireType expected) const;
    [[noreturn]] void fail_varint();
    [[noreturn]] void fail_cut();
    [[noreturn]] void fail_malformed_varint(int64_t where) const;
    [[noreturn]] void fail_length(uint64_t length) const;
    [[noreturn]] void fail_nesting() const;
    [[noreturn]] void fail_not_read_to_end() const;
    [[noreturn]] static void fail_overflow();
    [[noreturn]] static void fail_boolean();

    // The bytes of a stream, read whole.
    std::vector<uint8_t> _owned;
    google::protobuf::io::CodedInputStream _in;
    // The end of the whole input, past any limit: a varint is decoded a word
    // at a time wherever eight bytes of the input follow.
    const uint8_t* _inputEnd;
    int32_t _fieldNumber = 0;
    WireType _wireType = WireType::Varint;
    // A header read by try_read_field_header for another field, or 0, and
    // its size.
    uint32_t _pendingTag = 0;
    int32_t _pendingBytes = 0;
    int32_t _nesting = 0;
    int32_t _openLimits = 0;
};
