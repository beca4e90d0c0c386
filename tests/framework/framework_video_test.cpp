/*
 * Plays small Ogg videos written to a temporary folder and checks timing, pictures and
 * allocations. The fixture writes a three-colour video and gives the player a clock callback that
 * returns now, so time passes only when a test adds to now. Picture tests start a video, move the
 * clock and call GetTexture, which brings the texture to the frame of that moment. No test sleeps,
 * so the expected positions are exact.
 */
#include "framework/framework_video.h"

#include "core/exceptions.h"
#include "support/alloc_counter.h"
#include "support/log_capture.h"
#include "framework/ogv_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace std::chrono_literals;

namespace {

const fna::Rgb frameColors[3] = {{230, 20, 20}, {20, 220, 40}, {30, 40, 235}};

// Three frames of 1/10 s each: red, green, blue.
fna::OgvSpec three_colours()
{
    fna::OgvSpec spec;
    spec.framesPerSecond = 10;
    spec.frameCount = 3;
    spec.color = [](int32_t frame, uint32_t, uint32_t) { return frameColors[frame]; };
    return spec;
}

class VideoPlayerTest : public testing::Test {
protected:
    // The callback captures this and reads now afresh on each call, so later additions to now
    // reach the player.
    VideoPlayerTest() : player(device, [this] { return now; }) { write_ogv_file(folder / "colours.ogv", three_colours()); }

    // Reads only the top-left pixel, which is enough because each frame of the colour video is a
    // single colour. With no texture it gives black, which is near none of the three frame
    // colours, so the check fails instead of crashing.
    fna::Rgb shown()
    {
        const std::shared_ptr<fna::Texture2D> texture = player.GetTexture();
        if (!texture) return {};
        std::vector<uint8_t> rgba(static_cast<size_t>(texture->Width()) * texture->Height() * 4);
        texture->GetData(0, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Video compression is lossy, so up to 10 steps per channel are accepted. The bytes are
    // promoted to int before subtracting, so a negative difference does not wrap.
    static bool near(fna::Rgb a, fna::Rgb b) { return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10; }

    TempFolder folder;
    fna::GraphicsDevice device;
    std::chrono::nanoseconds now{5s};
    // Declared after device and now, so both exist when the player is built and outlive it.
    fna::VideoPlayer player;
};

}  // namespace

TEST_F(VideoPlayerTest, AVideoKnowsItsSizeRateAndDuration)
{
    const auto video = fna::Video::FromFile(folder / "colours.ogv");
    EXPECT_EQ(video->Width(), 32);
    EXPECT_EQ(video->Height(), 32);
    EXPECT_EQ(video->FramesPerSecond(), 10.0f);
    // 3 frames at 10 per second last 300 ms.
    EXPECT_EQ(video->Duration(), 300ms);
    EXPECT_THROW(fna::Video::FromFile(folder / "missing.ogv"), FileNotFoundException);
}

TEST_F(VideoPlayerTest, ThePlayPositionMovesOnlyWhilePlayingOnThePlayersClock)
{
    player.Play(fna::Video::FromFile(folder / "colours.ogv"));
    EXPECT_EQ(player.State(), fna::MediaState::Playing);
    now += 40ms;
    EXPECT_EQ(player.PlayPosition(), 40ms);
    player.Pause();
    now += 1s;
    EXPECT_EQ(player.PlayPosition(), 40ms);
    player.Resume();
    now += 10ms;
    EXPECT_EQ(player.PlayPosition(), 50ms);
    player.Stop();
    now += 1s;
    EXPECT_EQ(player.State(), fna::MediaState::Stopped);
    EXPECT_EQ(player.PlayPosition(), 50ms);
}

TEST_F(VideoPlayerTest, TheTextureShowsTheFrameOfThePlayPosition)
{
    EXPECT_EQ(player.GetTexture(), nullptr);
    player.Play(fna::Video::FromFile(folder / "colours.ogv"));
    EXPECT_TRUE(near(shown(), frameColors[0]));
    // At 150 ms the second frame is due, which covers 100 to 200 ms.
    now += 150ms;
    EXPECT_TRUE(near(shown(), frameColors[1]));
    const std::shared_ptr<fna::Texture2D> texture = player.GetTexture();
    now += 10s;  // past the end: the last frame stays
    EXPECT_TRUE(near(shown(), frameColors[2]));
    EXPECT_EQ(player.GetTexture(), texture);  // one texture for the whole video
}

TEST_F(VideoPlayerTest, ATruncatedVideoLastsUntilItsLastWholePage)
{
    fna::OgvSpec spec = three_colours();
    // 60 frames at 10 per second would last 6 s uncut, the upper bound checked below.
    spec.frameCount = 60;
    spec.pictureWidth = spec.pictureHeight = 64;
    spec.color = [](int32_t frame, uint32_t x, uint32_t y) {
        return fna::Rgb{static_cast<uint8_t>(frame * 4 + x * y), static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 53)};
    };
    const std::string bytes = ogv_bytes(spec);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before it is opened as a video.
    std::ofstream(folder / "cut.ogv", std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);

    const auto video = fna::Video::FromFile(folder / "cut.ogv");
    EXPECT_LT(video->Duration(), 6s);
    EXPECT_GT(video->Duration(), 0s);
    player.Play(video);
    now += 100s;
    EXPECT_NE(player.GetTexture(), nullptr);
}

TEST_F(VideoPlayerTest, FramesAfterTheFirstAllocateNothing)
{
    fna::OgvSpec spec = three_colours();
    spec.frameCount = 30;
    spec.color = [](int32_t frame, uint32_t x, uint32_t) { return fna::Rgb{static_cast<uint8_t>(frame * 8), static_cast<uint8_t>(x * 4), 60}; };
    write_ogv_file(folder / "long.ogv", spec);
    player.Play(fna::Video::FromFile(folder / "long.ogv"));
    // The first two frames are fetched before counting starts, so one-time buffers do not count.
    player.GetTexture();
    now += 100ms;
    player.GetTexture();
    AllocationCounter counter;
    // Steps from frame 1 to frame 26 of 30, so the loop never reaches the end, where no new frame
    // would be due.
    for (int frame = 0; frame < 25; ++frame) {
        now += 100ms;
        player.GetTexture();
    }
    EXPECT_EQ(counter.count(), 0u);
}
