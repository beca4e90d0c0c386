#include "framework/ycbcr_to_rgba.h"

#include "core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The BT.601 studio-range matrix in 8.8 fixed point:
// R = 1.164 (Y - 16) + 1.596 (Cr - 128)
// G = 1.164 (Y - 16) - 0.391 (Cb - 128) - 0.813 (Cr - 128)
// B = 1.164 (Y - 16) + 2.018 (Cb - 128)
//
// A picture is converted in runs of up to runLength pixels of one chroma row:
// the chroma terms of a run are worked out once (for the one or two luma rows
// that share the chroma row), then each luma row is a straight loop over
// arrays, which the compiler turns into vector code (this file is built with
// -O3, once for the baseline processor and once for AVX2). Every pixel is written as one 32-bit value, bytes R, G, B, A.

static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian 32-bit values");

namespace {

constexpr uint32_t runLength = 512;

struct ChromaRun {
    int32_t red[runLength + 2];
    int32_t green[runLength + 2];
    int32_t blue[runLength + 2];
};

[[gnu::always_inline]] inline void chroma_terms(const unsigned char* __restrict cb, const unsigned char* __restrict cr, uint32_t count, ChromaRun& __restrict run)
{
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t u = cb[i] - 128;
        const int32_t v = cr[i] - 128;
        run.red[i] = 409 * v + 128;  // + 128: rounds the final shift
        run.green[i] = -100 * u - 208 * v + 128;
        run.blue[i] = 516 * u + 128;
    }
}

// Half-width chroma: each term serves two neighbouring pixels.
[[gnu::always_inline]] inline void widen(ChromaRun& __restrict run, const ChromaRun& __restrict half, uint32_t count)
{
    for (uint32_t i = 0; i < (count + 1) / 2; ++i) {
        run.red[2 * i] = run.red[2 * i + 1] = half.red[i];
        run.green[2 * i] = run.green[2 * i + 1] = half.green[i];
        run.blue[2 * i] = run.blue[2 * i + 1] = half.blue[i];
    }
}

[[gnu::always_inline]] inline uint32_t channel(int32_t value)
{
    return static_cast<uint32_t>(std::clamp(value >> 8, 0, 255));
}

[[gnu::always_inline]] inline void luma_row(const unsigned char* __restrict luma, const ChromaRun& __restrict run, uint32_t count, uint32_t* __restrict out)
{
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t l = 298 * (static_cast<int32_t>(luma[i]) - 16);
        out[i] = channel(l + run.red[i]) | channel(l + run.green[i]) << 8 | channel(l + run.blue[i]) << 16 | 0xFF000000u;
    }
}

[[gnu::always_inline]] inline void convert(const th_ycbcr_buffer& frame, const th_info& info, std::span<uint8_t> rgba)
{
    const uint32_t width = info.pic_width;
    const uint32_t height = info.pic_height;
    const uint32_t xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const uint32_t yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    ChromaRun run;
    ChromaRun half;
    uint32_t packed[runLength];
    for (uint32_t row = 0; row < height;) {
        // The luma rows that share this row's chroma row.
        const uint32_t y = info.pic_y + row;
        const uint32_t rows = std::min(height - row, (yShift != 0 && (y & 1) == 0) ? 2u : 1u);
        const unsigned char* cb = frame[1].data + static_cast<ptrdiff_t>(y >> yShift) * frame[1].stride;
        const unsigned char* cr = frame[2].data + static_cast<ptrdiff_t>(y >> yShift) * frame[2].stride;
        for (uint32_t x = 0; x < width; x += runLength) {
            const uint32_t count = std::min(runLength, width - x);
            const uint32_t firstX = info.pic_x + x;
            if (xShift == 0) {
                chroma_terms(cb + firstX, cr + firstX, count, run);
            } else {
                // From the chroma sample of the run's first pixel; an odd first
                // pixel takes the second half of that sample.
                const uint32_t odd = firstX & 1;
                chroma_terms(cb + (firstX >> 1), cr + (firstX >> 1), (count + odd + 1) / 2, half);
                widen(run, half, count + odd);
                if (odd != 0) {
                    std::memmove(run.red, run.red + 1, count * sizeof(int32_t));
                    std::memmove(run.green, run.green + 1, count * sizeof(int32_t));
                    std::memmove(run.blue, run.blue + 1, count * sizeof(int32_t));
                }
            }
            for (uint32_t r = 0; r < rows; ++r) {
                const unsigned char* luma = frame[0].data + static_cast<ptrdiff_t>(y + r) * frame[0].stride + info.pic_x + x;
                luma_row(luma, run, count, packed);
                std::memcpy(rgba.data() + (static_cast<size_t>(row + r) * width + x) * 4, packed, count * 4);
            }
        }
        row += rows;
    }
}

// The same loops compiled for AVX2; chosen at run time on processors that
// have it (a plain test, not an ifunc, so sanitizer builds start normally).
[[gnu::target("avx2")]] void convert_avx2(const th_ycbcr_buffer& frame, const th_info& info, std::span<uint8_t> rgba)
{
    convert(frame, info, rgba);
}

void convert_baseline(const th_ycbcr_buffer& frame, const th_info& info, std::span<uint8_t> rgba)
{
    convert(frame, info, rgba);
}

}  // namespace

void ycbcr_to_rgba(const th_ycbcr_buffer& frame, const th_info& info, std::span<uint8_t> rgba)
{
    if (rgba.size() != static_cast<size_t>(info.pic_width) * info.pic_height * 4)
        throw ArgumentException("The pixel buffer does not fit the picture.", "rgba");
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) convert_avx2(frame, info, rgba);
    else convert_baseline(frame, info, rgba);
}
