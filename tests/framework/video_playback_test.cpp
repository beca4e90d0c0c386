/*
 * Drives video playback through the process-wide platform functions, from video_start over
 * video_draw to video_end, without real time or a real device. The fixture replaces the video
 * clock with one that reads its own member, so a test moves time by adding to it, and a recording
 * backend keeps the draw commands for inspection. A failed start must leave the same state as no
 * video: no player, time zero and finished.
 */
#include "framework/video_playback.h"

#include "framework/data_folders.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "support/log_capture.h"
#include "framework/ogv_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

// A data folder with "videos/intro.ogv" (30 frames at 30 per second), the
// players on a test clock, and the device recording into a 640 x 360 window.
class VideoPlayback : public testing::Test {
protected:
    VideoPlayback()
    {
        std::filesystem::create_directories(data / "videos");
        fna::OgvSpec spec;
        spec.frameCount = 30;
        write_ogv_file(data / "videos/intro.ogv", spec);
        platform::set_data_folder_for_tests(data.path().string());
        // The clock captures this fixture, so the destructor has to replace it before the member
        // it reads is gone.
        platform::videoClock = [this] { return now; };
        // The device takes ownership here; the raw pointer stays only for reading the recorded
        // commands.
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
        graphics::set_current_window(nullptr, fna::Viewport(0, 0, 640, 360));
    }
    ~VideoPlayback() override
    {
        // Ends the video first, while its clock and data folder are still in place.
        platform::video_end();
        platform::videoClock = fna::steady_video_clock();
        platform::set_data_folder_for_tests(std::nullopt);
    }

    TempFolder data;
    std::chrono::nanoseconds now{1s};
    fna::RecordingBackend* backend = new fna::RecordingBackend();
};

}  // namespace

TEST_F(VideoPlayback, NoTimePassesBeforeTheFirstDrawAndTheVideoEndsAtItsDuration)
{
    platform::video_start("intro");
    // If time ran from video_start, this would already be past the end of the one-second video.
    now += 5s;
    EXPECT_EQ(platform::video_get_time(), 0s);
    EXPECT_FALSE(platform::video_is_finished());

    platform::video_draw();
    now += 500ms;
    EXPECT_EQ(platform::video_get_time(), 500ms);
    EXPECT_FALSE(platform::video_is_finished());
    // Brings the time to exactly 30 / 30 = 1 second, so the end itself already counts as finished.
    now += 500ms;
    EXPECT_TRUE(platform::video_is_finished());  // 30 frames at 30 per second
}

TEST_F(VideoPlayback, EachDrawStretchesTheCurrentFrameOverTheWindow)
{
    platform::video_start("intro");
    platform::video_draw();
    ASSERT_EQ(backend->commands().size(), 1u);
    const fna::RecordedCommand& quad = backend->commands()[0];
    EXPECT_EQ(quad.primitiveCount, 2);
    const auto vertices = backend->vertices_of<fna::VertexPositionColorTexture>(quad);
    // The largest X and Y give the quad's lower right corner, which must match the 640 x 360
    // window whatever the video's own size.
    float right = 0;
    float bottom = 0;
    for (const auto& vertex : vertices) {
        right = std::max(right, vertex.Position.X);
        bottom = std::max(bottom, vertex.Position.Y);
        EXPECT_EQ(vertex.Color, fna::Color::White());
    }
    EXPECT_EQ(right, 640.0f);
    EXPECT_EQ(bottom, 360.0f);
}

TEST_F(VideoPlayback, StartingAgainLeavesOnePlayer)
{
    platform::video_start("intro");
    // A weak pointer does not keep the player alive, so its expiry proves that the second start
    // released the first player.
    const std::weak_ptr<const fna::VideoPlayer> first = platform::video_player();
    platform::video_start("intro");
    EXPECT_TRUE(first.expired());
    EXPECT_NE(platform::video_player(), nullptr);
    platform::video_end();
    EXPECT_EQ(platform::video_player(), nullptr);
    EXPECT_TRUE(platform::video_is_finished());
}

TEST_F(VideoPlayback, NamesAndFilesThatAreNoPlayableVideoLeaveAFinishedVideo)
{
    std::ifstream good(data / "videos/intro.ogv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // Sixty bytes end inside the headers. The temporary stream closes at the end of the statement,
    // so the file is complete before it is played.
    std::ofstream(data / "videos/cut.ogv", std::ios::binary) << bytes.substr(0, 60);
    std::ofstream(data / "videos/text.ogv", std::ios::binary) << "not a video at all";
    fna::OgvSpec huge;
    huge.pictureWidth = 4112;
    huge.pictureHeight = 16;
    huge.frameCount = 1;
    write_ogv_file(data / "videos/huge.ogv", huge);

    for (const std::string name : {"../videos/intro", "", "missing", "cut", "text", "huge"}) {
        // A good video runs before each bad name, so the checks also show that a failed start
        // removes the previous player.
        platform::video_start("intro");
        LogLinesSince log;
        platform::video_start(name);
        EXPECT_EQ(platform::video_player(), nullptr) << name;
        EXPECT_TRUE(platform::video_is_finished()) << name;
        EXPECT_EQ(platform::video_get_time(), 0s);
        // Drawing without a player must do nothing and add no second log line.
        platform::video_draw();
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << name;
        // rfind from position 0 tests for a prefix, which leaves the reason after the colon open.
        EXPECT_EQ(lines[0].rfind("[Video] Could not start video " + name + ": ", 0), 0u) << lines[0];
    }
}
