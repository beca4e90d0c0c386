#include "persistence/proto_writer.h"

#include "core/exceptions.h"

#include <bit>
#include <climits>
#include <ostream>

namespace {

using google::protobuf::io::CodedOutputStream;

// Past this many buffered bytes, a writer with no open sub-message puts out.
constexpr int32_t PutOutThreshold = 64 * 1024;

void check_block_size(size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX)) throw ArgumentOutOfRangeException("value", "Blocks longer than 2 GB cannot be written.");
}

}

ProtoWriter::ProtoWriter(std::string& output) : _stringTarget(&output) { start_body(); }

ProtoWriter::ProtoWriter(std::ostream& output) : _streamTarget(&output) { start_body(); }

ProtoWriter::~ProtoWriter() = default;

void ProtoWriter::start_body()
{
    _bodyBytes.clear();
    _bodyStream.emplace(&_bodyBytes);
    _body.emplace(&*_bodyStream);
}

void ProtoWriter::write_field_header(int32_t fieldNumber, WireType wireType)
{
    if (fieldNumber < proto_wire::MinFieldNumber || fieldNumber > proto_wire::MaxFieldNumber) {
        throw ArgumentOutOfRangeException("fieldNumber");
    }
    _body->WriteTag((static_cast<uint32_t>(fieldNumber) << 3) | static_cast<uint32_t>(wireType));
}

void ProtoWriter::write_int32(int32_t value) { _body->WriteVarint64(static_cast<uint64_t>(static_cast<int64_t>(value))); }

void ProtoWriter::write_uint32(uint32_t value) { _body->WriteVarint32(value); }

void ProtoWriter::write_int64(int64_t value) { _body->WriteVarint64(static_cast<uint64_t>(value)); }

void ProtoWriter::write_uint64(uint64_t value) { _body->WriteVarint64(value); }

void ProtoWriter::write_bool(bool value) { _body->WriteVarint32(value ? 1 : 0); }

void ProtoWriter::write_single(float value) { _body->WriteLittleEndian32(std::bit_cast<uint32_t>(value)); }

void ProtoWriter::write_string(std::string_view value)
{
    check_block_size(value.size());
    _body->WriteVarint32(static_cast<uint32_t>(value.size()));
    _body->WriteRaw(value.data(), static_cast<int>(value.size()));
}

void ProtoWriter::write_bytes(std::span<const uint8_t> value)
{
    check_block_size(value.size());
    _body->WriteVarint32(static_cast<uint32_t>(value.size()));
    _body->WriteRaw(value.data(), static_cast<int>(value.size()));
}

ProtoWriter::SubMessage ProtoWriter::open_sub_message(const void* record, RecordText text)
{
    if (record && _open.size() >= RecursionCheckDepth) check_recursion(record, text);
    const int32_t start = body_position();
    _open.push_back(Level{_slots.size(), start, 0, record, text});
    _slots.push_back(Slot{start, 0});
    return SubMessage(_open.size());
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

void ProtoWriter::close_sub_message(SubMessage token)
{
    if (token.depth != _open.size()) throw InvalidOperationException("Sub-messages must be closed in the reverse order of their opening.");
    const Level level = _open.back();
    _open.pop_back();
    const int64_t length = (body_position() - level.bodyStart) + level.innerPrefixBytes;
    if (length > INT32_MAX) throw ArgumentOutOfRangeException("value", "Sub-messages longer than 2 GB cannot be written.");
    _slots[level.slot].length = static_cast<uint32_t>(length);
    const int64_t prefixBytes = CodedOutputStream::VarintSize32(static_cast<uint32_t>(length));
    _closedPrefixBytes += prefixBytes;
    if (_open.empty()) {
        if (body_position() >= PutOutThreshold) put_out();
    } else {
        _open.back().innerPrefixBytes += level.innerPrefixBytes + prefixBytes;
    }
}

int64_t ProtoWriter::position() const { return _putOutBytes + body_position() + _closedPrefixBytes; }

void ProtoWriter::flush()
{
    if (!_open.empty()) throw InvalidOperationException("A sub-message is still open.");
    put_out();
}

// Copies the body to the target with every length prefix in its place.
void ProtoWriter::put_out()
{
    const int32_t bodySize = body_position();
    _body.reset();
    _bodyStream.reset();
    const auto emit = [this](const char* bytes, size_t count) {
        if (_stringTarget) {
            _stringTarget->append(bytes, count);
        } else {
            _streamTarget->write(bytes, static_cast<std::streamsize>(count));
        }
    };
    if (_stringTarget) _stringTarget->reserve(_stringTarget->size() + static_cast<size_t>(bodySize + _closedPrefixBytes));
    int32_t from = 0;
    for (const Slot& slot : _slots) {
        emit(_bodyBytes.data() + from, static_cast<size_t>(slot.bodyPosition - from));
        uint8_t prefix[5]; // the longest 32-bit varint
        const uint8_t* end = CodedOutputStream::WriteVarint32ToArray(slot.length, prefix);
        emit(reinterpret_cast<const char*>(prefix), static_cast<size_t>(end - prefix));
        from = slot.bodyPosition;
    }
    emit(_bodyBytes.data() + from, static_cast<size_t>(bodySize - from));
    if (_streamTarget && _streamTarget->fail()) throw IOException("Could not write the message to its stream.");
    _putOutBytes += bodySize + _closedPrefixBytes;
    _closedPrefixBytes = 0;
    _slots.clear();
    start_body();
}
