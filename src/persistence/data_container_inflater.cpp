#include "persistence/data_container_inflater.h"

#include "core/exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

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
    // At most one byte past the limit: a stream that passes it is refused at
    // once, not after filling the caller's whole buffer.
    if (_maxOutput - _totalOut < count) count = static_cast<int32_t>(_maxOutput - _totalOut) + 1;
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

std::optional<int64_t> RawInflateStream::max_remaining() const
{
    if (_maxOutput == unlimited) return std::nullopt;
    // Bytes inflated ahead into the output buffer are produced but not yet
    // handed out.
    const int64_t buffered = _state ? _state->outputEnd - _state->outputStart : 0;
    return std::max<int64_t>(0, _maxOutput - _totalOut) + buffered;
}

namespace raw_inflate {

namespace {

constexpr size_t headerSize = 10;
constexpr size_t declaredSizeOffset = 6;

// Reads the header, or what there is of it; returns the bytes read.
size_t read_header(RawInflateStream& stream, uint8_t (&header)[headerSize])
{
    int32_t produced = 0;
    while (produced < static_cast<int32_t>(headerSize)) {
        const int32_t read = stream.Read(header, produced, static_cast<int32_t>(headerSize) - produced);
        if (read == 0) break;
        produced += read;
    }
    return static_cast<size_t>(produced);
}

std::string decimal(uint64_t value)
{
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The limit for a content file whose first bytes are `header` (of `length`
// bytes): its declared size, at least its header.
size_t capacity_for(const uint8_t* header, size_t length)
{
    if (length < headerSize) return length;
    const uint8_t* size = header + declaredSizeOffset;
    const uint32_t declared = static_cast<uint32_t>(size[0]) | static_cast<uint32_t>(size[1]) << 8 |
                              static_cast<uint32_t>(size[2]) << 16 | static_cast<uint32_t>(size[3]) << 24;
    if (declared > maxContentFileSize)
        throw IOException("The content file declares " + decimal(declared) + " bytes, more than the " +
                          decimal(maxContentFileSize) + " a texture may hold.");
    return std::max<size_t>(headerSize, declared);
}

RawInflateStream open(const Array<uint8_t>& blob)
{
    if (blob.is_null()) throw ArgumentNullException("blob");
    return RawInflateStream(std::make_shared<MemoryStream>(blob));
}

}  // namespace

int64_t content_file_capacity(const Array<uint8_t>& blob)
{
    RawInflateStream stream = open(blob);
    uint8_t header[headerSize];
    return static_cast<int64_t>(capacity_for(header, read_header(stream, header)));
}

std::shared_ptr<RawInflateStream> open_content_file(const Array<uint8_t>& blob)
{
    // The header is inflated twice, here and by the reader: at most one
    // output buffer of work, and the reader's stream starts at the file's
    // first byte.
    const int64_t limit = content_file_capacity(blob);
    return std::make_shared<RawInflateStream>(std::make_shared<MemoryStream>(blob), limit);
}

}  // namespace raw_inflate
