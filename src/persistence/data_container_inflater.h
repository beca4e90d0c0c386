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
// open_content_file opens a blob holding one content file as such a stream,
// limited to the size the file declares in its header; a declaration over
// maxContentFileSize is refused before anything else is read. The stream
// inflates only what its reader asks for and tells how much it may still
// give (max_remaining: its limit less what it produced), so a texture's
// reader takes each level straight into a buffer sized once, and memory of a
// texture is bounded by what its file declares and by that maximum, never by
// how far a blob inflates.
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
    // The limit less the bytes handed out so far; nothing for a stream
    // without a limit.
    std::optional<int64_t> max_remaining() const override;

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

namespace raw_inflate {

// The largest content file a texture blob may declare: 256 MiB, three times
// a 4096 x 4096 Color texture with all its mip levels (about 85 MiB).
inline constexpr uint32_t maxContentFileSize = 268435456;

// A blob holding one framework content file, as a stream limited to the
// size the file declares (the UInt32 at offset 6; at least the 10 bytes of
// the header). Raises IOException "The content file declares <n> bytes, more
// than the 268435456 a texture may hold." for a larger declaration; reading
// past the declared size raises "Inflated data exceeds its declared size.".
// A blob of fewer than 10 inflated bytes is limited to what it holds (the
// content reader refuses it).
std::shared_ptr<RawInflateStream> open_content_file(const Array<uint8_t>& blob);
// The limit open_content_file gives the blob's stream, found by inflating the
// header alone; raises as open_content_file for a declaration over the
// maximum. The background loader counts a texture in flight at this size.
int64_t content_file_capacity(const Array<uint8_t>& blob);

}  // namespace raw_inflate
