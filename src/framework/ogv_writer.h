#pragma once
// Writes Theora videos (".ogv", Theora in Ogg) with libtheora's encoder: the
// data tool writes the sample game's intro video with it, the tests the
// videos they play. Each pixel's colour comes from a function of (frame, x,
// y); it is turned into Y'CbCr with the BT.601 studio range matrix (chroma
// planes take the colour of the top-left pixel of each chroma block). The
// coded frame is the picture rounded up to whole 16-pixel blocks, its edges
// repeating the picture's. Another logical stream (a sound track) may be
// interleaved: its pages follow the video's first header page and each
// frame's pages, as a multiplexer places them.
//
// The same spec writes the same bytes (the encoder runs on one thread).
// Errors: settings the encoder refuses raise std::runtime_error; a file that
// cannot be written raises std::runtime_error naming it.
// Cost: one call of the colour function per coded pixel and frame; the
// whole file is built in memory. Threads: any; no shared state.

#include <theora/codec.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fna {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// A logical stream multiplexed with the video; it appends whole Ogg pages.
class OgvInterleavedStream {
public:
    virtual ~OgvInterleavedStream() = default;
    // After the video's first header page.
    virtual void write_start(std::string& out) = 0;
    // After the pages of video frame `frame`.
    virtual void write_frame(std::string& out, int32_t frame) = 0;
};

struct OgvSpec {
    uint32_t pictureWidth = 32;
    uint32_t pictureHeight = 32;
    uint32_t pictureX = 0;  // the picture's place inside the coded frame
    uint32_t pictureY = 0;
    th_pixel_fmt format = TH_PF_420;
    uint32_t framesPerSecond = 30;
    int32_t frameCount = 3;
    int32_t quality = 63;  // libtheora's 0 (smallest) to 63 (best)
    std::function<Rgb(int32_t frame, uint32_t x, uint32_t y)> color = [](int32_t, uint32_t, uint32_t) { return Rgb{200, 40, 90}; };
    std::shared_ptr<OgvInterleavedStream> otherStream;  // none: the video alone
};

std::string ogv_bytes(const OgvSpec& spec);
void write_ogv_file(const std::string& path, const OgvSpec& spec);

}  // namespace fna
