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
//     varint longer than ten bytes, a length or value that runs past the end
//     of its enclosing sub-message, a sub-message not read to its end, more
//     than MaxNestingDepth nested sub-messages or groups, and a Boolean other
//     than 0 or 1 ("Unexpected boolean value").
//   EndOfStreamException: the input ends inside a field or a sub-message.
//   OverflowException: a value outside the declared type (Int32 accepts the
//     ten-byte sign-extended form and the five-byte form of a negative value).
//
// Cost: reading from bytes in memory copies nothing but strings and byte
// blocks; a stream is read in blocks. Input is limited to 2 GB.
// Thread-safety: one reader per thread and per message; not synchronised.

#include "core/array.h"
#include "persistence/proto_wire_type.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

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
    int32_t read_field_header();
    // Reads the next field header only when it carries fieldNumber (the next
    // element of a run of repeated fields); otherwise leaves it for
    // read_field_header and returns false.
    bool try_read_field_header(int32_t fieldNumber);
    int32_t field_number() const { return _fieldNumber; }
    WireType wire_type() const { return _wireType; }
    // FormatException when the current field's wire type is not wireType.
    void expect_wire_type(WireType wireType) const;
    void skip_field();

    // Enters the current length-delimited field as a message of its own.
    [[nodiscard]] SubMessage open_sub_message();
    // Enters the current length-delimited field as values of elementType
    // back to back; read them while has_more_in_packed_block().
    [[nodiscard]] SubMessage open_packed_block(WireType elementType);
    bool has_more_in_packed_block() const;
    // Leaves a sub-message or packed block, which must have been read to its end.
    void close_sub_message(SubMessage token);

    int32_t read_int32();
    int64_t read_int64();
    uint32_t read_uint32();
    uint64_t read_uint64();
    int16_t read_int16();
    uint16_t read_uint16();
    uint8_t read_byte();
    bool read_bool();
    float read_single();
    std::string read_string();
    Array<uint8_t> read_bytes();

    // Bytes consumed so far.
    int64_t position() const { return _in.CurrentPosition(); }

private:
    uint32_t read_tag();
    int32_t accept_header(uint32_t tag);
    uint64_t read_varint();
    int32_t read_length();
    template <class Append>
    void read_block(int32_t size, Append append);
    void skip_value(WireType wireType, int32_t fieldNumber);
    void skip_group(int32_t fieldNumber);
    void enter_nesting();
    [[noreturn]] void fail_header() const;
    [[noreturn]] void fail_read();

    std::unique_ptr<google::protobuf::io::IstreamInputStream> _stream;
    google::protobuf::io::CodedInputStream _in;
    int32_t _fieldNumber = 0;
    WireType _wireType = WireType::Varint;
    // A header read by try_read_field_header for another field, or 0.
    uint32_t _pendingTag = 0;
    int32_t _nesting = 0;
    int32_t _openLimits = 0;
};
