#pragma once
// ProtoWriter: the low-level protobuf writer under every record's generated
// writer. It writes field headers and scalar values exactly in their canonical
// form (Int32 sign-extended to ten bytes when negative, no zigzag; Single as
// little-endian IEEE bits), strings and byte blocks with their length, and
// sub-messages whose length goes as a varint before the body.
//
// Sub-message lengths: bodies are written once into one buffer without their
// prefixes; each closing computes its exact length (its own bytes plus the
// prefixes of the sub-messages closed inside it), and the prefixes are put in
// place when the bytes go out. So every byte is copied once more in all, no
// matter how deep the nesting. Whenever no sub-message is open and the buffer
// holds 64 KB or more, it goes out to the target, so memory stays near the size
// of the largest top-level field.
//
// Recursion check: while more than RecursionCheckDepth sub-messages are open,
// opening a sub-message for a record that is already open beyond that depth
// fails with Exception "Possible recursion detected (offset: N level(s)): "
// followed by the record's text. Records pass their identity (their address)
// and a function giving their text; value records pass nothing.
//
// Output: the bytes reach the target (appended to a std::string, or written to
// a std::ostream) on flush(), which the caller must call once it has written
// the whole message; a writer destroyed without flush() (a failed write) may
// have put out only a part. Messages are limited to 2 GB.
// Errors: an out-of-range field number or an over-long block raises
// ArgumentOutOfRangeException; a stream that fails raises IOException on
// flush(); closing sub-messages out of order or flushing
// with one open raises InvalidOperationException.
// Thread-safety: one writer per thread and per message; not synchronised.

#include "persistence/proto_wire_type.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ProtoWriter {
public:
    // Gives the text of an open record for the recursion error message.
    using RecordText = std::string (*)(const void* record);

    static constexpr int32_t RecursionCheckDepth = 25;

    // Returned by open_sub_message; hand it back to close_sub_message.
    class SubMessage {
        friend class ProtoWriter;
        explicit SubMessage(size_t depth) : depth(depth) {}
        size_t depth;
    };

    // Appends the bytes to output on flush().
    explicit ProtoWriter(std::string& output);
    // Writes the bytes to output on flush().
    explicit ProtoWriter(std::ostream& output);
    ProtoWriter(const ProtoWriter&) = delete;
    ProtoWriter& operator=(const ProtoWriter&) = delete;
    ~ProtoWriter();

    void write_field_header(int32_t fieldNumber, WireType wireType);
    // Sign-extended to 64 bits: a negative value takes ten bytes.
    void write_int32(int32_t value);
    void write_uint32(uint32_t value);
    void write_int64(int64_t value);
    void write_uint64(uint64_t value);
    void write_bool(bool value);
    // A fixed 32-bit value: the IEEE bits, little-endian.
    void write_single(float value);
    // The length as a varint, then the bytes (UTF-8 text for a string).
    void write_string(std::string_view value);
    void write_bytes(std::span<const uint8_t> value);

    // Starts a sub-message after its field header. record and text identify
    // an open record for the recursion check; leave them out for value records.
    [[nodiscard]] SubMessage open_sub_message(const void* record = nullptr, RecordText text = nullptr);
    void close_sub_message(SubMessage token);

    // Bytes written so far; the length prefixes of sub-messages that are still
    // open are not counted yet (their size is known only when they close).
    int64_t position() const;
    // Puts out everything written; no sub-message may be open.
    void flush();

private:
    // Where a length prefix goes in the body, and the length once known.
    struct Slot {
        int32_t bodyPosition;
        uint32_t length;
    };
    struct Level {
        size_t slot;
        int32_t bodyStart;
        int64_t innerPrefixBytes;
        const void* record;
        RecordText text;
    };

    void start_body();
    void put_out();
    void check_recursion(const void* record, RecordText text) const;
    int32_t body_position() const { return _body->ByteCount(); }

    std::string* _stringTarget = nullptr;
    std::ostream* _streamTarget = nullptr;

    std::string _bodyBytes;
    std::optional<google::protobuf::io::StringOutputStream> _bodyStream;
    std::optional<google::protobuf::io::CodedOutputStream> _body;
    std::vector<Slot> _slots;
    std::vector<Level> _open;
    int64_t _closedPrefixBytes = 0;
    int64_t _putOutBytes = 0;
};
