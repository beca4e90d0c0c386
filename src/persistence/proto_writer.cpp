#include "persistence/proto_writer.h"

#include "core/exceptions.h"

#include <algorithm>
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
