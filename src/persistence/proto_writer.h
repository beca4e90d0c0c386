#pragma once
// ProtoWriter: the low-level protobuf writer under every record's generated
// writer. It writes field headers and scalar values exactly in their canonical
// form (Int32 sign-extended to ten bytes when negative, no zigzag; Single as
// little-endian IEEE bits), strings and byte blocks with their length, and
// sub-messages whose length goes as a varint before the body.
//
// Every value is encoded by libprotobuf's coded-stream encoders (the static
// CodedOutputStream::*ToArray functions its generated serialisers use) straight
// into one growable buffer; they and our checks are inline, so no call of
// ours wraps a scalar.
//
// Sub-message lengths: opening a sub-message leaves one byte for its length
// and writes the body after it. A body under 128 bytes (most of them) gets its
// length in that byte when it closes. A longer one is noted with its length;
// its prefix needs more than the one byte, so the closing counts the extra
// bytes into the enclosing lengths, and the full prefix is put in place when
// the bytes go out. So each body is written once, no length is computed twice,
// and going out copies every byte once more, no matter how deep the nesting.
// Whenever no sub-message is open and the buffer holds 64 KB or more, it goes
// out to the target, so memory stays near the size of the largest top-level
// field.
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

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

    void write_field_header(int32_t fieldNumber, WireType wireType)
    {
        if (fieldNumber < proto_wire::MinFieldNumber || fieldNumber > proto_wire::MaxFieldNumber) fail_field_number();
        reserve(MaxVarint32Bytes);
        _cursor = Coded::WriteTagToArray((static_cast<uint32_t>(fieldNumber) << 3) | static_cast<uint32_t>(wireType), _cursor);
    }
    // Sign-extended to 64 bits: a negative value takes ten bytes.
    void write_int32(int32_t value) { write_uint64(static_cast<uint64_t>(static_cast<int64_t>(value))); }
    void write_uint32(uint32_t value) { write_uint64(value); }
    void write_int64(int64_t value) { write_uint64(static_cast<uint64_t>(value)); }
    void write_uint64(uint64_t value)
    {
        reserve(MaxVarint64Bytes);
        _cursor = put_varint(value, _cursor);
    }
    void write_bool(bool value)
    {
        reserve(1);
        _cursor = Coded::WriteVarint32ToArray(value ? 1 : 0, _cursor);
    }
    // A fixed 32-bit value: the IEEE bits, little-endian.
    void write_single(float value)
    {
        reserve(sizeof(uint32_t));
        _cursor = Coded::WriteLittleEndian32ToArray(std::bit_cast<uint32_t>(value), _cursor);
    }
    // The length as a varint, then the bytes (UTF-8 text for a string).
    void write_string(std::string_view value) { write_block(value.data(), value.size()); }
    void write_bytes(std::span<const uint8_t> value) { write_block(value.data(), value.size()); }

    // Every value of a repeated number field, each after its own header
    // (the unpacked form), as write_field_header and the typed writer above
    // would put them: the header is encoded once and room is made once per
    // stretch of values. E is the declared element type (bool, 8 to 64-bit
    // integers, float); first walks the values.
    template <class E, class It>
    void write_unpacked(int32_t fieldNumber, It first, size_t count)
    {
        if (fieldNumber < proto_wire::MinFieldNumber || fieldNumber > proto_wire::MaxFieldNumber) fail_field_number();
        constexpr WireType wireType = std::is_same_v<E, float> ? WireType::Fixed32 : WireType::Varint;
        uint8_t header[MaxVarint32Bytes];
        const size_t headerSize = static_cast<size_t>(
            Coded::WriteTagToArray((static_cast<uint32_t>(fieldNumber) << 3) | static_cast<uint32_t>(wireType), header) -
            header);
        constexpr size_t Stretch = 256;
        while (count > 0) {
            const size_t n = count < Stretch ? count : Stretch;
            reserve(n * (headerSize + MaxVarint64Bytes));
            // A local cursor: stores through it cannot alias the member.
            uint8_t* cursor = _cursor;
            for (size_t i = 0; i < n; ++i, ++first) {
                if (headerSize == 1) *cursor = header[0];
                else std::memcpy(cursor, header, headerSize);
                cursor = encode<E>(static_cast<E>(*first), cursor + headerSize);
            }
            _cursor = cursor;
            count -= n;
        }
    }

    // Starts a sub-message after its field header. record and text identify
    // an open record for the recursion check; leave them out for value records.
    [[nodiscard]] SubMessage open_sub_message(const void* record = nullptr, RecordText text = nullptr)
    {
        if (record && _open.size() >= RecursionCheckDepth) check_recursion(record, text);
        reserve(1);
        ++_cursor;  // the length's byte
        _open.push_back(Level{used(), _longPrefixExtra, _longPrefixes.size(), record, text});
        return SubMessage(_open.size());
    }
    // A sub-message whose body is known to take fewer than 128 bytes (a
    // small value record): its length fits the one reserved byte, so it
    // needs no entry among the open levels. Returns where its body starts.
    size_t open_short_sub_message(size_t maxBodyBytes)
    {
        reserve(1 + maxBodyBytes);
        ++_cursor;
        ++_shortOpen;
        return used();
    }
    void close_short_sub_message(size_t bodyStart)
    {
        _buffer[bodyStart - 1] = static_cast<uint8_t>(used() - bodyStart);
        --_shortOpen;
    }
    void close_sub_message(SubMessage token)
    {
        if (token.depth != _open.size()) fail_close_order();
        const Level level = _open.back();
        _open.pop_back();
        const uint64_t length = (used() - level.bodyStart) + (_longPrefixExtra - level.longPrefixExtra);
        if (length < 0x80) {
            _buffer[level.bodyStart - 1] = static_cast<uint8_t>(length);
        } else {
            note_long_prefix(level, length);
        }
        if (_open.empty() && used() >= PutOutThreshold) put_out();
    }

    // Bytes written so far; the length prefixes of sub-messages that are still
    // open are not counted yet (their size is known only when they close).
    int64_t position() const
    {
        return _putOutBytes + static_cast<int64_t>(used() - _open.size() - _shortOpen + _longPrefixExtra);
    }
    // Puts out everything written; no sub-message may be open.
    void flush();

private:
    using Coded = google::protobuf::io::CodedOutputStream;
    static constexpr size_t MaxVarint32Bytes = 5;
    static constexpr size_t MaxVarint64Bytes = 10;
    static constexpr size_t MaxBlockSize = INT32_MAX;
    // Past this many buffered bytes, a writer with no open sub-message puts out.
    static constexpr size_t PutOutThreshold = 64 * 1024;

    // A length of 128 or more: its prefix replaces the byte at bufferPosition.
    struct LongPrefix {
        size_t bufferPosition;
        uint32_t length;
    };
    struct Level {
        size_t bodyStart;
        // _longPrefixExtra when the level opened: the growth since then is
        // the part of the body's length that is not yet in the buffer.
        size_t longPrefixExtra;
        // Where this level's long prefix goes in _longPrefixes: before those
        // of the sub-messages it holds, which close first.
        size_t firstLongPrefix;
        const void* record;
        RecordText text;
    };

    size_t used() const { return static_cast<size_t>(_cursor - _buffer.get()); }
    void reserve(size_t count)
    {
        if (static_cast<size_t>(_limit - _cursor) < count) grow(count);
    }
    void write_block(const void* bytes, size_t size)
    {
        if (size > MaxBlockSize) fail_block_size();
        reserve(MaxVarint32Bytes + size);
        _cursor = Coded::WriteVarint32ToArray(static_cast<uint32_t>(size), _cursor);
        // An empty block may come without storage; WriteRawToArray would hand
        // its null pointer to memcpy.
        if (size > 0) _cursor = Coded::WriteRawToArray(bytes, static_cast<int>(size), _cursor);
    }

    template <class E>
    static uint8_t* encode(E value, uint8_t* cursor)
    {
        if constexpr (std::is_same_v<E, float>) return Coded::WriteLittleEndian32ToArray(std::bit_cast<uint32_t>(value), cursor);
        else if constexpr (std::is_same_v<E, bool>) return Coded::WriteVarint32ToArray(value ? 1 : 0, cursor);
        else if constexpr (std::is_signed_v<E>) return put_varint(static_cast<uint64_t>(static_cast<int64_t>(value)), cursor);
        else return put_varint(static_cast<uint64_t>(value), cursor);
    }
    // A varint at cursor, which has room for ten bytes (a longer one is put
    // as whole words, whatever its length).
    static uint8_t* put_varint(uint64_t value, uint8_t* cursor)
    {
        if (value < 0x80) {
            *cursor = static_cast<uint8_t>(value);
            return cursor + 1;
        }
        return put_long_varint(value, cursor);
    }
    static uint8_t* put_long_varint(uint64_t value, uint8_t* cursor);
    void grow(size_t count);
    void note_long_prefix(const Level& level, uint64_t length);
    void put_out();
    void emit(const uint8_t* bytes, size_t count);  // to the stream target
    void check_recursion(const void* record, RecordText text) const;
    [[noreturn]] static void fail_block_size();
    [[noreturn]] static void fail_field_number();
    [[noreturn]] static void fail_close_order();

    std::string* _stringTarget = nullptr;
    std::ostream* _streamTarget = nullptr;

    std::unique_ptr<uint8_t[]> _buffer;
    uint8_t* _cursor = nullptr;
    uint8_t* _limit = nullptr;
    // The long prefixes in the buffer, in buffer order, and the bytes they
    // add beyond their one reserved byte.
    std::vector<LongPrefix> _longPrefixes;
    size_t _longPrefixExtra = 0;
    std::vector<Level> _open;
    size_t _shortOpen = 0;
    int64_t _putOutBytes = 0;
};
