#include "persistence/data_container_inflater.h"

#include "core/exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t inputBufferSize = 65536;
constexpr int32_t outputBufferSize = 65536;
const char* const closedStreamMessage = "Cannot access a closed Stream.";

[[noreturn]] void throw_exceeds()
{
    throw IOException("Inflated data exceeds its declared size.");
}

[[noreturn]] void throw_corrupt(const z_stream& z)
{
    throw IOException(std::string("Invalid compressed data: ") + (z.msg != nullptr ? z.msg : "unknown error"));
}

class Inflater {
public:
    Inflater()
    {
        std::memset(&z, 0, sizeof z);
        if (inflateInit2(&z, -15) != Z_OK) throw OutOfMemoryError();
    }
    ~Inflater() { inflateEnd(&z); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    struct OutOfMemoryError : IOException {
        OutOfMemoryError() : IOException("Could not create an inflater.") {}
    };

    z_stream z;
};

}  // namespace

struct RawInflateStream::State {
    Inflater inflater;
    uint8_t input[inputBufferSize];
    // Small reads (the container's integers) are served from here, so zlib
    // is entered once per buffer, not once per field.
    uint8_t output[outputBufferSize];
    int32_t outputStart = 0;
    int32_t outputEnd = 0;
};

RawInflateStream::RawInflateStream(std::shared_ptr<Stream> source, int64_t maxOutput)
    : _source(std::move(source)), _state(std::make_unique<State>()), _maxOutput(maxOutput)
{
    if (!_source) throw ArgumentNullException("stream");
}

RawInflateStream::~RawInflateStream() = default;

int64_t RawInflateStream::Length() const
{
    throw NotSupportedException();
}

int64_t RawInflateStream::Position() const
{
    throw NotSupportedException();
}

void RawInflateStream::set_Position(int64_t)
{
    throw NotSupportedException();
}

bool RawInflateStream::refill()
{
    z_stream& z = _state->inflater.z;
    const int32_t read = _source->Read(_state->input, 0, inputBufferSize);
    z.next_in = _state->input;
    z.avail_in = static_cast<uInt>(read);
    return read > 0;
}

int32_t RawInflateStream::inflate_into(uint8_t* buffer, int32_t count)
{
    z_stream& z = _state->inflater.z;
    z.next_out = buffer;
    z.avail_out = static_cast<uInt>(count);
    while (z.avail_out == static_cast<uInt>(count)) {
        if (z.avail_in == 0 && !refill()) throw IOException("Unexpected end of compressed data.");
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            _finished = true;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) throw_corrupt(z);
    }
    const int32_t produced = count - static_cast<int32_t>(z.avail_out);
    _totalOut += produced;
    if (_totalOut > _maxOutput) throw_exceeds();
    return produced;
}

int32_t RawInflateStream::Read(uint8_t* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr) throw ArgumentNullException("buffer");
    if (offset < 0) throw ArgumentOutOfRangeException("offset");
    if (count < 0) throw ArgumentOutOfRangeException("count");
    if (!_state) throw InvalidOperationException(closedStreamMessage);
    State& s = *_state;
    if (s.outputStart == s.outputEnd) {
        if (_finished || count == 0) return 0;
        if (count >= outputBufferSize) return inflate_into(buffer + offset, count);
        s.outputStart = 0;
        s.outputEnd = inflate_into(s.output, outputBufferSize);
    }
    const int32_t n = std::min(count, s.outputEnd - s.outputStart);
    std::memcpy(buffer + offset, s.output + s.outputStart, static_cast<size_t>(n));
    s.outputStart += n;
    return n;
}

void RawInflateStream::Close()
{
    _state.reset();
    if (_source) _source->Close();
}

void InflatedMemoryStream::check_open() const
{
    if (_closed) throw InvalidOperationException(closedStreamMessage);
}

int64_t InflatedMemoryStream::Length() const
{
    check_open();
    return static_cast<int64_t>(_bytes.size());
}

int64_t InflatedMemoryStream::Position() const
{
    check_open();
    return static_cast<int64_t>(_position);
}

void InflatedMemoryStream::set_Position(int64_t position)
{
    check_open();
    if (position < 0 || position > static_cast<int64_t>(_bytes.size())) throw ArgumentOutOfRangeException("value");
    _position = static_cast<size_t>(position);
}

int32_t InflatedMemoryStream::Read(uint8_t* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr) throw ArgumentNullException("buffer");
    if (offset < 0) throw ArgumentOutOfRangeException("offset");
    if (count < 0) throw ArgumentOutOfRangeException("count");
    check_open();
    const size_t n = std::min(static_cast<size_t>(count), _bytes.size() - _position);
    std::memcpy(buffer + offset, _bytes.data() + _position, n);
    _position += n;
    return static_cast<int32_t>(n);
}

void InflatedMemoryStream::Close()
{
    _closed = true;
    std::vector<uint8_t>().swap(_bytes);
}

namespace raw_inflate {

std::vector<uint8_t> inflate_content_file(const Array<uint8_t>& blob)
{
    if (blob.is_null()) throw ArgumentNullException("blob");
    constexpr int32_t headerSize = 10;
    RawInflateStream stream(std::make_shared<MemoryStream>(blob));
    std::vector<uint8_t> out(headerSize);
    size_t produced = 0;
    while (produced < out.size()) {
        const int32_t read = stream.Read(out.data(), static_cast<int32_t>(produced), static_cast<int32_t>(out.size() - produced));
        if (read == 0) {
            out.resize(produced);
            return out;
        }
        produced += static_cast<size_t>(read);
    }
    const uint8_t* size = out.data() + 6;
    const uint32_t declared = static_cast<uint32_t>(size[0]) | static_cast<uint32_t>(size[1]) << 8 |
                              static_cast<uint32_t>(size[2]) << 16 | static_cast<uint32_t>(size[3]) << 24;
    stream.set_max_output(declared);
    // An honest file gets exactly its size; a claim is trusted only up to a
    // fixed multiple of the blob, beyond which the buffer grows as bytes come.
    const size_t trusted = static_cast<size_t>(blob.Length()) * 16 + 4096;
    out.resize(std::max<size_t>(headerSize, std::min<size_t>(declared, trusted)));
    for (;;) {
        if (produced == out.size()) {
            // Full: grow only when a byte is really left, so an honest file
            // keeps a buffer of exactly its size.
            uint8_t next = 0;
            if (stream.Read(&next, 0, 1) == 0) break;
            out.resize(out.size() * 2);
            out[produced++] = next;
        }
        const int32_t step = static_cast<int32_t>(std::min<size_t>(out.size() - produced, 1u << 30));
        const int32_t read = stream.Read(out.data(), static_cast<int32_t>(produced), step);
        if (read == 0) break;
        produced += static_cast<size_t>(read);
    }
    out.resize(produced);
    return out;
}

}  // namespace raw_inflate
