/*
 * Feeds Ogg video built in memory to a Theora reader and checks what comes out. ogv_bytes encodes
 * a spec, memory wraps the bytes in a stream, the TheoraReader constructor parses the headers, and
 * next_frame steps through the frames until it returns false. The pixel tests turn the current
 * frame into RGBA and compare it with the colours that were encoded. Bad files must fail in the
 * constructor, while a file cut after its headers just yields fewer frames.
 */
#include "framework/theora_reader.h"

#include "core/exceptions.h"
#include "framework/ycbcr_to_rgba.h"
#include "support/alloc_counter.h"
#include "framework/ogv_writer.h"
#include "support/thrown_message.h"
#include "support/vorbis_lookalike_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::shared_ptr<Stream> memory(const std::string& bytes)
{
    Array<uint8_t> array(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array.data());
    return std::make_shared<MemoryStream>(array);
}

// Converts the reader's current frame, so next_frame must have returned true first. The buffer has
// four bytes for each pixel of the picture, not of the larger coded frame, because ycbcr_to_rgba
// refuses a buffer of the wrong size.
std::vector<uint8_t> picture(const TheoraReader& reader)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(reader.picture_width()) * reader.picture_height() * 4);
    ycbcr_to_rgba(reader.frame(), reader.info(), rgba);
    return rgba;
}

// Lossy coding moves a colour a few steps; more than this is a wrong colour.
constexpr int tolerance = 10;

void expect_near(const uint8_t* pixel, fna::Rgb expected, const std::string& where)
{
    EXPECT_NEAR(pixel[0], expected.r, tolerance) << where;
    EXPECT_NEAR(pixel[1], expected.g, tolerance) << where;
    EXPECT_NEAR(pixel[2], expected.b, tolerance) << where;
    // Alpha is not coded in the video, so it has no coding loss and must be exactly opaque.
    EXPECT_EQ(pixel[3], 255) << where;
}

}  // namespace

TEST(TheoraReader, ReadsTheVideosSizeRateAndFramesInOrderSkippingTheOtherStream)
{
    fna::OgvSpec spec;
    spec.pictureWidth = 40;
    spec.pictureHeight = 24;
    spec.framesPerSecond = 25;
    spec.frameCount = 12;
    spec.otherStream = std::make_shared<VorbisLookalikeStream>();
    TheoraReader reader(memory(ogv_bytes(spec)));
    EXPECT_EQ(reader.picture_width(), 40);
    EXPECT_EQ(reader.picture_height(), 24);
    EXPECT_EQ(reader.frames_per_second(), 25.0);
    EXPECT_EQ(reader.frame_count(), 12);
    std::vector<int64_t> indexes;
    while (reader.next_frame()) indexes.push_back(reader.frame_index());
    EXPECT_EQ(indexes, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(TheoraReader, DecodedPixelsMatchTheEncodedColoursInEveryChromaLayout)
{
    // Four quadrants of different colours, a picture placed off the frame's corner.
    const fna::Rgb colors[4] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 230}, {250, 250, 250}};
    for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
        fna::OgvSpec spec;
        spec.pictureWidth = 48;
        spec.pictureHeight = 32;
        // Theora codes frames in multiples of 16, so a 48 x 32 picture at (8, 6) needs a frame of
        // at least 64 x 48. A conversion that ignored the offset would read shifted pixels, and in
        // 4:2:0 the chroma offset is halved to (4, 3).
        spec.pictureX = 8;
        spec.pictureY = 6;
        spec.format = format;
        spec.frameCount = 1;
        spec.color = [&](int32_t, uint32_t x, uint32_t y) { return colors[(x >= 24 ? 1 : 0) + (y >= 16 ? 2 : 0)]; };
        TheoraReader reader(memory(ogv_bytes(spec)));
        ASSERT_TRUE(reader.next_frame());
        const std::vector<uint8_t> rgba = picture(reader);
        // Sample well inside each quadrant, away from the blocks that straddle two.
        const uint32_t xs[2] = {6, 40};
        const uint32_t ys[2] = {5, 26};
        for (int q = 0; q < 4; ++q) {
            // Byte offset of the sample, with q % 2 choosing the column and q / 2 the row, as in
            // spec.color. Quadrant 2 samples x = 6, y = 26, which gives (26 x 48 + 6) x 4 = 5016.
            const size_t at = (static_cast<size_t>(ys[q / 2]) * 48 + xs[q % 2]) * 4;
            expect_near(&rgba[at], colors[q], "format " + std::to_string(format) + " quadrant " + std::to_string(q));
        }
    }
}

TEST(TheoraReader, ConversionFollowsTheStudioRangeMatrixExactly)
{
    // Pure Y'CbCr values on a 4:4:4 frame of one pixel's worth of planes.
    unsigned char y[2] = {16, 235}, cb[2] = {128, 128}, cr[2] = {128, 240};
    th_ycbcr_buffer frame = {{2, 1, 2, y}, {2, 1, 2, cb}, {2, 1, 2, cr}};
    th_info info{};
    info.pic_width = 2;
    info.pic_height = 1;
    info.pixel_fmt = TH_PF_444;
    std::vector<uint8_t> rgba(8);
    ycbcr_to_rgba(frame, info, rgba);
    // Black; then full-range white pushed to red: R clamps, G = 255 - 0.813 x 112, B = 255.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{0, 0, 0, 255, 255, 164, 255, 255}));
    std::vector<uint8_t> tooSmall(4);
    EXPECT_EQ(test_support::message_of<ArgumentException>([&] { ycbcr_to_rgba(frame, info, tooSmall); }),
              "The pixel buffer does not fit the picture.");
}

TEST(TheoraReader, FilesThatAreNoUsableVideoAreRefusedWithTheReason)
{
    const std::string good = ogv_bytes(fna::OgvSpec{});
    std::string notTheora = good;
    // The replacement has the same length, so every later byte keeps its place and only the
    // codec's name is wrong.
    notTheora.replace(notTheora.find("theora"), 6, "theorb");
    fna::OgvSpec huge;
    // 4112 is 257 x 16, a valid Theora frame width, so the size alone is the reason to refuse it.
    huge.pictureWidth = 4112;
    huge.pictureHeight = 16;
    huge.frameCount = 1;
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "Not a Theora video."},
        {std::string(5000, 'x'), "Not a Theora video."},
        {notTheora, "Not a Theora video."},
        {good.substr(0, 100), "Not a Theora video."},  // cut inside the headers
        {ogv_bytes(huge), "The video frame is too large."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test_support::message_of<FormatException>([&] { TheoraReader reader(memory(c.bytes)); }), c.message)
            << c.bytes.size() << " bytes";
}

TEST(TheoraReader, ATruncatedFileEndsEarlyWithoutAnError)
{
    fna::OgvSpec spec;
    spec.pictureWidth = 64;
    spec.pictureHeight = 64;
    spec.frameCount = 60;
    spec.color = [](int32_t frame, uint32_t x, uint32_t y) {  // busy pictures: the frames outweigh the headers
        // The casts keep the low eight bits: frame 1 at x = 10, y = 30 gives 4 + 300 = 304, stored
        // as 48.
        return fna::Rgb{static_cast<uint8_t>(frame * 4 + x * y), static_cast<uint8_t>(x * 37 + frame), static_cast<uint8_t>(y * 53)};
    };
    const std::string bytes = ogv_bytes(spec);
    // Makes sure that a cut at two thirds falls among the frames; a cut inside the headers would
    // be refused as no Theora video.
    ASSERT_GT(bytes.size(), 40000u);
    TheoraReader reader(memory(bytes.substr(0, bytes.size() * 2 / 3)));
    // Theora headers hold no frame count, so the reader's count has to follow from the data that
    // is left.
    EXPECT_LT(reader.frame_count(), 60);
    int64_t frames = 0;
    while (reader.next_frame()) ++frames;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 60);
}

TEST(TheoraReader, FramesAfterTheFirstAllocateNothing)
{
    fna::OgvSpec spec;
    spec.pictureWidth = 64;
    spec.pictureHeight = 48;
    spec.frameCount = 40;
    spec.color = [](int32_t frame, uint32_t x, uint32_t) { return fna::Rgb{static_cast<uint8_t>(frame * 6), static_cast<uint8_t>(x * 3), 90}; };
    TheoraReader reader(memory(ogv_bytes(spec)));
    // Allocated before the counter starts, so the loop can reuse it for each frame.
    std::vector<uint8_t> rgba(64 * 48 * 4);
    ASSERT_TRUE(reader.next_frame());
    // A second frame is read before counting starts, so set-up done on the first two frames is
    // left out.
    ASSERT_TRUE(reader.next_frame());
    AllocationCounter counter;
    while (reader.next_frame()) ycbcr_to_rgba(reader.frame(), reader.info(), rgba);
    EXPECT_EQ(counter.count(), 0u);
    // The index stays at the last of the 40 frames after next_frame has returned false.
    EXPECT_EQ(reader.frame_index(), 39);
}
