#pragma once
// RawInflateStream: reads the inflated bytes of a raw deflate stream (no zlib
// or gzip header, no trailer; zlib window bits -15), as every compressed file
// of the data folder stores them. The program only inflates; it never
// compresses.
//
// Limits that keep hostile data cheap: the inflater never reads its source
// past the end of the deflate stream, and it refuses to produce more than
// `maxOutput` bytes (IOException "Inflated data exceeds its declared size.").
// A source that ends before the deflate stream does raises IOException
// "Unexpected end of compressed data."; corrupt data raises IOException
// "Invalid compressed data: " + zlib's reason.
//
// inflate_content_file inflates a whole in-memory blob into a growable
// buffer: its size is bounded by what the blob really inflates to and by the
// size the content file declares, never by a number alone.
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
#include <vector>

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

// A readable stream over bytes it owns, as inflate_all delivers them. Its
// Capacity is the size of the buffer behind it (at least its Length), which
// the texture budget counts.
class InflatedMemoryStream final : public Stream {
public:
    explicit InflatedMemoryStream(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {}

    bool CanRead() const override { return !_closed; }
    bool CanSeek() const override { return !_closed; }
    int64_t Length() const override;
    int64_t Position() const override;
    void set_Position(int64_t position) override;
    int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override;
    void Close() override;

    int64_t Capacity() const { return static_cast<int64_t>(_bytes.capacity()); }

private:
    void check_open() const;

    std::vector<uint8_t> _bytes;
    size_t _position = 0;
    bool _closed = false;
};

namespace raw_inflate {

// A blob holding one framework content file: inflated to at most the size
// the file declares in its header (the Int32 at offset 6), so a blob that
// inflates without end costs no more than its file claims to be. A blob of
// fewer than 10 inflated bytes is returned as it is (the content reader
// refuses it).
std::vector<uint8_t> inflate_content_file(const Array<uint8_t>& blob);

}  // namespace raw_inflate
