#pragma once
// RawInflateStream: reads the inflated bytes of a raw deflate stream (no zlib
// or gzip header, no trailer; zlib window bits -15), as every compressed file
// of the data folder stores them. The game only inflates; the containers'
// writers compress (data_container_deflater.h).
//
// Limits that keep hostile data cheap: the inflater never reads its source
// past the end of the deflate stream, and it refuses to produce more than
// `maxOutput` bytes (IOException "Inflated data exceeds its declared size.",
// raised as soon as the output passes the limit, never more than one byte
// beyond it produced).
// A source that ends before the deflate stream does raises IOException
// "Unexpected end of compressed data."; corrupt data raises IOException
// "Invalid compressed data: " + zlib's reason.
//
// inflate_content_file inflates a whole in-memory blob holding one content
// file into a buffer allocated once, at the size the file declares in its
// header, and refuses output beyond it; a declaration over
// maxContentFileSize is refused before anything is allocated. Memory of a
// texture is thus bounded by what its file declares and by that maximum,
// never by how far a blob inflates.
//
// Cost: one zlib inflater (about 44 KB), a 64 KB input buffer and a 64 KB
// output buffer per stream (small reads are served from it; large buffers
// keep zlib's calls few, which the start-up read of the data asset container
// notices). Not seekable. One thread at a time per stream. Closing it closes
// the source.

#include "core/array.h"
#include "core/stream.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

class RawInflateStream final : public Stream {
public:
    static constexpr int64_t unlimited = std::numeric_limits<int64_t>::max();

    explicit RawInflateStream(std::shared_ptr<Stream> source, int64_t maxOutput = unlimited);
    ~RawInflateStream() override;

    bool CanRead() const override { return _state != nullptr; }
    bool CanSeek() const override { return false; }
    int64_t Length() const override;
    int64_t Position() const override;
    void set_Position(int64_t position) override;
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
    void Close() override;

    // Lowers (or raises) the limit; bytes already produced count.
    void set_max_output(int64_t maxOutput) { _maxOutput = maxOutput; }

private:
    struct State;
    bool refill();
    int32_t inflate_into(uint8_t* buffer, int32_t count);

    std::shared_ptr<Stream> _source;
    std::unique_ptr<State> _state;
    int64_t _maxOutput;
    int64_t _totalOut = 0;
    bool _finished = false;
};

// A readable stream over an inflated content file, in a buffer allocated once
// at the file's declared size. Its Capacity is that size (at least its
// Length), which the texture budget counts; the part of the buffer that
// inflating never reached is never touched, so it costs address space only.
class InflatedMemoryStream final : public Stream {
public:
    InflatedMemoryStream(std::unique_ptr<uint8_t[]> buffer, size_t length, size_t capacity)
        : _buffer(std::move(buffer)), _length(length), _capacity(capacity)
    {
    }

    bool CanRead() const override { return !_closed; }
    bool CanSeek() const override { return !_closed; }
    int64_t Length() const override;
    int64_t Position() const override;
    void set_Position(int64_t position) override;
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
    void Close() override;

    int64_t Capacity() const { return static_cast<int64_t>(_capacity); }
    // The inflated bytes (empty once closed).
    std::span<const uint8_t> bytes() const { return {_buffer.get(), _length}; }

private:
    void check_open() const;

    std::unique_ptr<uint8_t[]> _buffer;
    size_t _length;
    size_t _capacity;
    size_t _position = 0;
    bool _closed = false;
};

namespace raw_inflate {

// The largest content file a texture blob may declare: 256 MiB, three times
// a 4096 x 4096 Color texture with all its mip levels (about 85 MiB).
inline constexpr uint32_t maxContentFileSize = 268435456;

// A blob holding one framework content file, inflated into a buffer of the
// size the file declares (the UInt32 at offset 6). Raises IOException
// "The content file declares <n> bytes, more than the 268435456 a texture may
// hold." for a larger declaration and "Inflated data exceeds its declared
// size." for a blob that inflates further; content that ends early leaves the
// rest of the buffer unused (the content reader refuses the file). A blob of
// fewer than 10 inflated bytes comes back as it is (the content reader
// refuses it too).
std::shared_ptr<InflatedMemoryStream> inflate_content_file(const Array<uint8_t>& blob);
// The Capacity that inflate_content_file gives the blob's stream, found by
// inflating the header alone; raises as inflate_content_file for a
// declaration over the maximum.
int64_t content_file_capacity(const Array<uint8_t>& blob);

}  // namespace raw_inflate
