// The sample story's opening video, in a real window under Xvfb with a pad
// SDL makes up: once the story's fighter is chosen the video plays before
// stage 1, its two subtitles show along the bottom of the picture while
// their times are due on the video's clock and not between them, any button
// shows the skip prompt in the top right corner, and Y skips the video to
// the stage's opening cut-scene, from which the stage begins.
//
// The video's clock is the test's: it moves only where the test sets it.

#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gameplay/game.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "persistence/background_loading.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace program_window;
using namespace window_play;
using namespace std::chrono_literals;

std::chrono::nanoseconds videoTime{0};

// Pixels brighter than anything the video paints there (its street and its
// night sky are dark) inside the layout's box [x0, x1) x [y0, y1) of its 1920 x 1080.
int32_t bright_pixels(const Picture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const Rect_s& rect = graphics::currentRenderRect;
    int32_t count = 0;
    for (int32_t y = rect.y + rect.height * y0 / 1080; y < rect.y + rect.height * y1 / 1080; ++y)
        for (int32_t x = rect.x + rect.width * x0 / 1920; x < rect.x + rect.width * x1 / 1920; ++x) {
            const fna::Color& c = picture.at(x, y);
            if (c.R + c.G + c.B > 600) ++count;
        }
    return count;
}

// The subtitle along the bottom, as the screen last filled it and as the window shows it.
struct Subtitle {
    bool shown = false;
    std::string text;
    int32_t brightPixels = 0;
};

// The program ticks once at video time `time`, then draws.
Subtitle subtitle_at(std::chrono::nanoseconds time)
{
    videoTime = time;
    program::do_update();
    const Picture picture = draw_and_read();
    auto* screen = top_screen<program::InterStageVideoScreen>();
    auto* line = screen ? dynamic_cast<GuiTextInstance*>(screen->find_gui_node("center")) : nullptr;
    if (!line) return {};
    return {!line->_isHidden, line->_text.str(), bright_pixels(picture, 160, 930, 1760, 1030)};
}

}  // namespace

struct SampleStoryVideoInTheWindow : SampleWindowTest {
    SampleStoryVideoInTheWindow() : SampleWindowTest(640, 360, Fonts::needed) {}
};

TEST_F(SampleStoryVideoInTheWindow, TheStoryOpensWithItsVideoWhoseSubtitlesShowAtTheirTimesAndYSkipsIt)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        platform::videoClock = [] { return videoTime; };
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();

        // Title, story, the first slot, its difficulty, the first fighter: the video.
        ASSERT_TRUE(play_until(is_video_on_top, tap_a(pad), 3000, "reached the story's video"));
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        const auto* video = top_screen<program::InterStageVideoScreen>();
        EXPECT_EQ(video->videoName.str(), "stage1_intro");
        ASSERT_EQ(video->subList.size(), 2u) << "the timing file beside the video";
        ASSERT_NE(platform::video_player(), nullptr);

        // The first draw starts the player at the clock's 0; the subtitles follow its time.
        subtitle_at(0ms);
        // The stage may be loading behind the video, and the loading strip
        // shares the subtitles' band: they are read once it is gone. The
        // program's own frames finish the loading (the video's clock stands
        // still); a minute bounds the wait, the loading thread's pace being
        // the machine's.
        const auto loadingGiveUp = std::chrono::steady_clock::now() + 60s;
        while (asset_cache::get_IsLoading() && std::chrono::steady_clock::now() < loadingGiveUp)
            xna::game()->RunOneFrame();
        ASSERT_FALSE(asset_cache::get_IsLoading()) << "the stage never loaded";
        const Subtitle first = subtitle_at(800ms), between = subtitle_at(1500ms), second = subtitle_at(2000ms),
                       after = subtitle_at(2900ms);
        EXPECT_TRUE(first.shown);
        EXPECT_EQ(first.text, "The docks gang has taken the street.");
        EXPECT_GT(first.brightPixels, 60) << "its glyphs along the bottom";
        EXPECT_FALSE(between.shown);
        EXPECT_EQ(between.brightPixels, 0);
        EXPECT_TRUE(second.shown);
        EXPECT_EQ(second.text, "Time to take it back.");
        EXPECT_GT(second.brightPixels, 30);
        EXPECT_FALSE(after.shown);
        EXPECT_EQ(after.brightPixels, 0);
        EXPECT_NE(top_screen<program::InterStageVideoScreen>(), nullptr) << "the clock short of its end, it plays on";

        // Any button shows the skip prompt; Y skips to the stage's opening.
        videoTime = 1000ms;
        EXPECT_EQ(bright_pixels(draw_and_read(), 1320, 52, 1880, 108), 0) << "no prompt before a press";
        pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
        program::do_update();
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        EXPECT_GT(bright_pixels(draw_and_read(), 1320, 52, 1880, 108), 20) << "the prompt's text";
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_Y, [] { return !is_video_on_top(); }, "skipped the video"));
        EXPECT_NE(top_screen<program::CutsceneScreen>(), nullptr) << where();
        EXPECT_EQ(platform::video_player(), nullptr) << "the video ended with its screen";
        ASSERT_TRUE(play_until([] { return program::shell().in_gameplay() && game::state && game::get_character_by_player_id(0); },
                               tap_a(pad), 3000, "began stage 1"));

        program::shutdown();
        xna::destroy();
    });
}
