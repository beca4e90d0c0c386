#include "persistence/proto_writer.h"

#include "core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>

namespace {

// The first buffer; it doubles as the largest top-level field needs.
constexpr size_t InitialCapacity = 1024;

}

ProtoWriter::ProtoWriter(std::string& output) : _stringTarget(&output) {}

ProtoWriter::ProtoWriter(std::ostream& output) : _streamTarget(&output) {}

ProtoWriter::~ProtoWriter() = default;

void ProtoWriter::grow(size_t count)
{
    const size_t size = used();
    const size_t capacity = std::max({InitialCapacity, size + count, 2 * static_cast<size_t>(_limit - _buffer.get())});
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size > 0) std::memcpy(bigger.get(), _buffer.get(), size);
    _buffer = std::move(bigger);
    _cursor = _buffer.get() + size;
    _limit = _buffer.get() + capacity;
}

namespace {

// The low 56 bits of value as eight 7-bit groups, one a byte, the lowest
// first: the inverse of the reader's join, in three steps.
uint64_t spread_seven_bit_groups(uint64_t value)
{
    value &= 0x00FFFFFFFFFFFFFFull;
    value = (value & 0x000000000FFFFFFFull) | ((value & 0x00FFFFFFF0000000ull) << 4);
    value = (value & 0x00003FFF00003FFFull) | ((value & 0x0FFFC0000FFFC000ull) << 2);
    return (value & 0x007F007F007F007Full) | ((value & 0x3F803F803F803F80ull) << 1);
}

}

// With no loop over the bytes, so the varints of numbers of every size (a
// negative Int32 takes ten bytes) cost no mispredicted branches: the groups
// go out as one word, the continuation bit on each byte but the last.
uint8_t* ProtoWriter::put_long_varint(uint64_t value, uint8_t* cursor)
{
    constexpr uint64_t Continuations = 0x8080808080808080ull;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t word = spread_seven_bit_groups(value);
        if (value < (uint64_t{1} << 56)) {
            // The last byte is the word's highest that is not zero (the
            // value has two bytes or more, so the word is not zero).
            const int lastBit = 63 - std::countl_zero(word);
            const int lastByteBit = lastBit & ~7;  // 8 to 56
            const uint64_t bytes = word | (Continuations & ((uint64_t{1} << lastByteBit) - 1));
            std::memcpy(cursor, &bytes, sizeof bytes);
            return cursor + lastByteBit / 8 + 1;
        }
        const uint64_t bytes = word | Continuations;
        std::memcpy(cursor, &bytes, sizeof bytes);
        const auto high = static_cast<uint8_t>(value >> 56);
        if (high < 0x80) {
            cursor[8] = high;
            return cursor + 9;
        }
        cursor[8] = high;  // 0x80 and up: its top bit is the continuation
        cursor[9] = 1;
        return cursor + 10;
    } else {
        return Coded::WriteVarint64ToArray(value, cursor);
    }
}

void ProtoWriter::note_long_prefix(const Level& level, uint64_t length)
{
    if (length > INT32_MAX) throw ArgumentOutOfRangeException("value", "Sub-messages longer than 2 GB cannot be written.");
    const auto length32 = static_cast<uint32_t>(length);
    const LongPrefix prefix{level.bodyStart - 1, length32};
    _longPrefixes.insert(_longPrefixes.begin() + static_cast<std::ptrdiff_t>(level.firstLongPrefix), prefix);
    _longPrefixExtra += Coded::VarintSize32(length32) - 1;
}

void ProtoWriter::fail_field_number() { throw ArgumentOutOfRangeException("fieldNumber"); }

void ProtoWriter::fail_block_size() { throw ArgumentOutOfRangeException("value", "Blocks longer than 2 GB cannot be written."); }

void ProtoWriter::fail_close_order()
{
    throw InvalidOperationException("Sub-messages must be closed in the reverse order of their opening.");
}

// Only the records opened beyond RecursionCheckDepth form the chain; the
// offset is the number of levels between the two openings.
void ProtoWriter::check_recursion(const void* record, RecordText text) const
{
    for (size_t i = RecursionCheckDepth; i < _open.size(); ++i) {
        if (_open[i].record == record) {
            const size_t offset = _open.size() - i;
            throw Exception("Possible recursion detected (offset: " + std::to_string(offset) + " level(s)): " + (text ? text(record) : std::string()));
        }
    }
}

void ProtoWriter::flush()
{
    if (!_open.empty()) throw InvalidOperationException("A sub-message is still open.");
    put_out();
}

void ProtoWriter::emit(const uint8_t* bytes, size_t count)
{
    if (count > 0) _streamTarget->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// Copies the buffer to the target with every long prefix in place of its
// reserved byte.
void ProtoWriter::put_out()
{
    const size_t size = used();
    if (_stringTarget) {
        // The final size is known: the pieces go straight into the string.
        const size_t start = _stringTarget->size();
        _stringTarget->resize(start + size + _longPrefixExtra);
        uint8_t* out = reinterpret_cast<uint8_t*>(_stringTarget->data()) + start;
        size_t from = 0;
        for (const LongPrefix& prefix : _longPrefixes) {
            std::memcpy(out, _buffer.get() + from, prefix.bufferPosition - from);
            out = Coded::WriteVarint32ToArray(prefix.length, out + (prefix.bufferPosition - from));
            from = prefix.bufferPosition + 1;
        }
        if (size > from) std::memcpy(out, _buffer.get() + from, size - from);
    } else {
        size_t from = 0;
        for (const LongPrefix& prefix : _longPrefixes) {
            emit(_buffer.get() + from, prefix.bufferPosition - from);
            uint8_t bytes[MaxVarint32Bytes];
            emit(bytes, static_cast<size_t>(Coded::WriteVarint32ToArray(prefix.length, bytes) - bytes));
            from = prefix.bufferPosition + 1;
        }
        emit(_buffer.get() + from, size - from);
        if (_streamTarget->fail()) throw IOException("Could not write the message to its stream.");
    }
    _putOutBytes += static_cast<int64_t>(size + _longPrefixExtra);
    _longPrefixExtra = 0;
    _longPrefixes.clear();
    _cursor = _buffer.get();
}
