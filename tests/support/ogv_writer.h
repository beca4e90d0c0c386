#pragma once
// Writes small Theora videos (".ogv") with libtheora's own encoder, for the
// tests of the video reader and player. Each pixel's colour comes from a
// function of (frame, x, y); it is turned into Y'CbCr with the BT.601 studio
// range matrix (chroma planes take the colour of the top-left pixel of each
// chroma block). With withOtherStream set, a second logical stream that
// starts like a Vorbis stream is interleaved with the video.

#include <theora/codec.h>

#include <cstdint>
#include <functional>
#include <string>

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct OgvSpec {
    uint32_t pictureWidth = 32;
    uint32_t pictureHeight = 32;
    uint32_t pictureX = 0;  // the picture's place inside the coded frame
    uint32_t pictureY = 0;
    th_pixel_fmt format = TH_PF_420;
    uint32_t framesPerSecond = 30;
    int32_t frameCount = 3;
    std::function<Rgb(int32_t frame, uint32_t x, uint32_t y)> color = [](int32_t, uint32_t, uint32_t) { return Rgb{200, 40, 90}; };
    bool withOtherStream = false;
};

std::string ogv_bytes(const OgvSpec& spec);
void write_ogv_file(const std::string& path, const OgvSpec& spec);
