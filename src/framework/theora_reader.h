#pragma once
// TheoraReader: the video reader under the framework's Video and VideoPlayer.
// It reads an Ogg file from a stream, keeps its first Theora stream and skips
// every other logical stream (a video's Vorbis sound among them: the sound of
// a cut-scene is the sound engine's music), and hands out the decoded frames
// in order as Y'CbCr planes.
//
// Opening checks everything before the decoder is made: the headers must be
// Theora's and complete within the first maxHeaderBytes of the file; the frame
// may be at most maxFrameSide pixels on either side, the picture not empty,
// the frame rate positive; the file must hold at least one frame (its last
// granule position gives the frame count, and so the duration). A file that
// fails any of this raises FormatException naming what is wrong ("Not a
// Theora video.", "The video frame is too large.", ...), or IOException when
// the stream itself fails.
//
// Frames: next_frame() decodes the next frame and returns false at the end of
// the data (a truncated file ends early, which is no error). A packet the
// decoder refuses raises FormatException. Frame i is shown from
// i / FramesPerSecond seconds.
//
// Cost: reading a frame allocates nothing once the first few pages are in
// (libogg keeps its buffers, the decoder its frame).
// Threads: one thread at a time per reader.

#include "core/stream.h"

#include <theora/theoradec.h>

#include <cstdint>
#include <memory>

class TheoraReader {
public:
    static constexpr int64_t maxHeaderBytes = 1 << 20;
    static constexpr uint32_t maxFrameSide = 4096;

    explicit TheoraReader(std::shared_ptr<Stream> source);
    ~TheoraReader();
    TheoraReader(const TheoraReader&) = delete;
    TheoraReader& operator=(const TheoraReader&) = delete;

    const th_info& info() const { return _info; }
    int32_t picture_width() const { return static_cast<int32_t>(_info.pic_width); }
    int32_t picture_height() const { return static_cast<int32_t>(_info.pic_height); }
    double frames_per_second() const { return static_cast<double>(_info.fps_numerator) / _info.fps_denominator; }
    int64_t frame_count() const { return _frameCount; }

    bool next_frame();
    // The last decoded frame (valid after next_frame() returned true).
    const th_ycbcr_buffer& frame() const { return _frame; }
    // Its number, from 0.
    int64_t frame_index() const { return _frameIndex; }

private:
    // The next page of the file into _page; false at the end of the data.
    bool read_page();
    void read_headers();
    void check_limits() const;
    int64_t count_frames();
    // The last granule position of the Theora stream in the file from start on; -1 when none.
    ogg_int64_t last_granule_from(int64_t start);
    void release();

    std::shared_ptr<Stream> _source;
    ogg_sync_state _sync{};
    ogg_stream_state _theora{};
    ogg_page _page{};
    bool _haveTheoraStream = false;
    th_info _info{};
    th_comment _comment{};
    th_setup_info* _setup = nullptr;
    th_dec_ctx* _decoder = nullptr;
    ogg_packet _firstDataPacket{};
    bool _firstDataPacketPending = false;
    int64_t _bytesRead = 0;
    int64_t _frameCount = 0;
    int64_t _frameIndex = -1;
    th_ycbcr_buffer _frame{};
};
