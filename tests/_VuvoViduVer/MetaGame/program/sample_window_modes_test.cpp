// The sample game's window as a Linux desktop treats it, under Xvfb with the
// sizes read back from the X server: full screen refused where no window
// manager grants it (the frame then fits the window it really is), and
// granted and switched with Alt+Enter under a window manager (openbox), the
// setting following; and the frame-rate setting's overlay.

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/utils_log.h"
#include "data_folder/gui_layouts.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "platform/fps_counter.h"
#include "schema/configuration.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"
#include "support/window_manager.h"
#include "support/x11_windows.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

namespace {

using namespace program_window;
using window_play::reach_the_settled_main_menu;
using test_support::WindowSize;

// Runs whole game frames until `done` holds or `frames` have passed. The condition is tested
// before each frame, so one that already holds costs no frame, and once more after the loop, so
// the last frame's effect still counts. It can therefore be called again after returning true and
// should have no side effects.
template <class Done>
bool run_until(Done done, int32_t frames)
{
    for (int32_t frame = 0; frame < frames && !done(); ++frame) xna::game()->RunOneFrame();
    return done();
}

// The same bounded loop as `run_until`, but over `program::do_update()` alone instead of a whole
// `RunOneFrame()`. A condition that is never true makes it run exactly `ticks` updates.
template <class Done>
bool tick_until(Done done, int32_t ticks)
{
    for (int32_t tick = 0; tick < ticks && !done(); ++tick) program::do_update();
    return done();
}

// The size the graphics device presents with. The tests compare it with the size the X server
// reports, so that the two sides are read independently.
WindowSize back_buffer()
{
    const fna::PresentationParameters& back = graphics::get_Device().PresentationParameters();
    return {back.BackBufferWidth, back.BackBufferHeight};
}

// Searches a snapshot of the log line by line, so `text` must lie within a single line to be
// found.
bool logged(const std::string& text)
{
    for (const std::string& line : utils::logLineList.snapshot())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The main menu's first plate, lit, where the layout puts it (480 x 56 at
// its first column's corner in its 1920 x 1080) inside the frame, and the frame inside the
// window.
void expect_whole_menu(const Picture& picture, const WindowSize& window)
{
    EXPECT_EQ(picture.width, window.width);
    EXPECT_EQ(picture.height, window.height);
    const Rect_s& rect = graphics::currentRenderRect;
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.width, window.width);
    EXPECT_LE(rect.y + rect.height, window.height);
    // A 16:9 frame touches both pairs of edges only in a 16:9 window. In 1280 x 800 it is 1280 x
    // 720 and in 800 x 480 it is 800 x 450, so in both the width is the side that matches.
    EXPECT_TRUE(rect.width == window.width || rect.height == window.height) << "the frame fills the window one way";
    // Window pixels per layout unit. A frame 720 high gives 2/3, which makes the plate about 320 x
    // 37 pixels; one 450 high gives about 0.417, or 200 x 23.
    const double scale = rect.height / 1080.0;
    const Box plate = gold_box(picture);
    // The assertion stops here when no plate was found, before the bounds of an empty box are
    // compared. It leaves only this function, and the calling test goes on.
    ASSERT_GE(plate.maxX, 0) << "no lit plate";
    EXPECT_NEAR(plate.minX, rect.x + gui_layouts::mainMenuColumnsLeft * scale, 2);
    EXPECT_NEAR(plate.minY, rect.y + gui_layouts::mainMenuColumnsTop * scale, 2);
    // Both bounds are inclusive, hence the + 1. The few pixels of tolerance absorb rounding at the
    // scaled edges.
    EXPECT_NEAR(plate.maxX - plate.minX + 1, 480 * scale, 3);
    EXPECT_NEAR(plate.maxY - plate.minY + 1, 56 * scale, 3);
}

// Queues the two key-down events with Alt first, so that it is already down when Enter arrives.
// Nothing happens until later frames take the events from SDL's queue, so callers follow this with
// `run_until`. Only the type, state and key symbol are filled in; the modifier field stays zero.
void press_alt_enter()
{
    for (const SDL_Keycode key : {SDLK_LALT, SDLK_RETURN}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
}

// Lets go in the reverse order, Enter before Alt. Like the presses, these events are only queued
// and need further frames to be handled.
void release_alt_enter()
{
    for (const SDL_Keycode key : {SDLK_RETURN, SDLK_LALT}) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
}

// Reads the setting back from the file on disk rather than from `program::config`, so it proves
// that the switch was saved and not merely held in memory.
bool saved_full_screen(const TestSaveFolder& saves, bool value)
{
    return read_text_file(saves.path("Config.txt")).find(std::string("isFullScreen: ") + (value ? "True" : "False")) !=
           std::string::npos;
}

}  // namespace

struct SampleWindowModes : SampleWindowTest {
    SampleWindowModes() : SampleWindowTest(1280, 800) {}
};

TEST_F(SampleWindowModes, AFullScreenNoWindowManagerGrantsStaysAWindowThatShowsTheWholeMainMenu)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        ASSERT_TRUE(program::config->isFullScreen);  // the default: asked for, and refused
        EXPECT_TRUE(logged("Full screen was refused")) << "the log says so";
        const test_support::X11Windows server;
        ASSERT_TRUE(server.connected());
        const std::optional<WindowSize> window = server.size_of(xna::get_MainWindowTitle());
        // Stops before the optional is dereferenced below. An assertion inside this lambda returns
        // from the lambda only, and skips the shutdown at its end.
        ASSERT_TRUE(window) << "no window titled \"" << xna::get_MainWindowTitle() << "\"";
        EXPECT_EQ(*window, (WindowSize{800, 480}));
        EXPECT_EQ(back_buffer(), *window);
        EXPECT_FALSE(graphics::get_Device().PresentationParameters().IsFullScreen);

        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(reach_the_settled_main_menu(pad));
        expect_whole_menu(draw_and_read(), *window);
        EXPECT_TRUE(program::config->isFullScreen) << "the player's wish is kept";

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleWindowModes, UnderAWindowManagerAltEnterSwitchesBetweenFullScreenAndAWindowAndTheSettingFollows)
{
    // Created before the game starts and outside the child's lambda, so that it is there when the
    // window first asks for full screen and outlives the whole run.
    WindowManager manager;
    SKIP_OR_FAIL_WITHOUT(manager);

    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        const test_support::X11Windows server;
        ASSERT_TRUE(server.connected());
        const std::string title = xna::get_MainWindowTitle();
        const WindowSize desktop{1280, 800};
        // The server's answer is optional, and an empty one compares unequal to any size, so a
        // missing window fails here too.
        EXPECT_EQ(server.size_of(title), desktop);
        EXPECT_EQ(back_buffer(), desktop);
        EXPECT_TRUE(graphics::get_Device().PresentationParameters().IsFullScreen);
        EXPECT_FALSE(logged("Full screen was refused"));

        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(reach_the_settled_main_menu(pad));
        expect_whole_menu(draw_and_read(), desktop);

        // To a window: the frame follows the window's size.
        press_alt_enter();
        ASSERT_TRUE(run_until([] { return !program::config->isFullScreen; }, 300));
        // Released between the two switches, so that the second Alt+Enter arrives as a new press
        // and not as keys still held.
        release_alt_enter();
        const WindowSize windowed{800, 480};
        // The setting flips before the resize is necessarily complete, and the server's window and
        // the back buffer need not change in the same frame. The wait ends only when both have the
        // new size.
        ASSERT_TRUE(run_until([&] { return server.size_of(title) == windowed && back_buffer() == windowed; }, 600))
            << "window " << server.size_of(title).value_or(WindowSize{}).width << ", back buffer " << back_buffer().width;
        EXPECT_FALSE(graphics::get_Device().PresentationParameters().IsFullScreen);
        EXPECT_TRUE(saved_full_screen(saves, false));
        // Ten updates at the new size before the picture is taken; the result is always false and
        // is ignored.
        tick_until([] { return false; }, 10);
        expect_whole_menu(draw_and_read(), windowed);

        // And back.
        press_alt_enter();
        ASSERT_TRUE(run_until([] { return program::config->isFullScreen; }, 300));
        release_alt_enter();
        ASSERT_TRUE(run_until([&] { return server.size_of(title) == desktop && back_buffer() == desktop; }, 600));
        EXPECT_TRUE(graphics::get_Device().PresentationParameters().IsFullScreen);
        EXPECT_TRUE(saved_full_screen(saves, true));
        tick_until([] { return false; }, 10);
        expect_whole_menu(draw_and_read(), desktop);

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleWindowModes, TheFrameRateSettingShowsTheRateAndItsGraphInTheLayoutsFrameRateArea)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(reach_the_settled_main_menu(pad));
        // Enough frames for the counter's ring to hold a few measured rates.
        program::config->showFrameRate = true;
        run_until([] { return false; }, 4 * FpsCounter::framesPerMeasure);
        // The area comes back in the layout's 1920-wide units and is scaled to window pixels
        // further down.
        const std::optional<Rect_s> area = program::shell().update_frame_rate_gui("PING", "FPS");
        ASSERT_TRUE(area) << "the layout has no \"FPS\" node";
        EXPECT_GT(utils::fpsCounter.FpsRate(), 0.0f);
        const Picture shown = draw_and_read();
        // The two pictures are taken back to back with only this setting changed, so their
        // difference can be put down to the overlay.
        program::config->showFrameRate = false;
        const Picture without = draw_and_read();

        // What the overlay adds lies in its area (the text may reach a little past it).
        const Rect_s& rect = graphics::currentRenderRect;
        const double scale = rect.width / 1920.0;
        const double margin = 8;
        // The margin is added after scaling, so it is 8 window pixels whatever the frame's size.
        // In a frame 1280 wide, a layout x of 1500 lands 1000 pixels right of the frame's left
        // edge.
        const double left = rect.x + area->x * scale - margin, right = rect.x + (area->x + area->width) * scale + margin;
        const double top = rect.y + area->y * scale - margin, bottom = rect.y + (area->y + area->height) * scale + margin;
        int32_t changed = 0, outside = 0, graph = 0;
        for (int32_t y = 0; y < shown.height; ++y)
            for (int32_t x = 0; x < shown.width; ++x) {
                const fna::Color& c = shown.at(x, y);
                // Unchanged pixels are skipped before the colour tests, so green, yellow or red
                // scenery present in both pictures is not taken for the graph.
                if (c == without.at(x, y)) continue;
                ++changed;
                if (x < left || x > right || y < top || y > bottom) ++outside;
                // The graph's colours: green, yellow or red by the rate.
                const bool green = c.G > 100 && c.R < 60 && c.B < 60;
                // The ranges leave gaps between them: an orange such as (255, 128, 0) counts as
                // changed but as no graph colour.
                const bool yellow = c.R > 180 && c.G > 180 && c.B < 60;
                const bool red = c.R > 180 && c.G < 60 && c.B < 60;
                if (green || yellow || red) ++graph;
            }
        // Needed beside the next check, since a picture with no change at all would also have
        // nothing outside the area.
        EXPECT_GT(changed, 0) << "the overlay shows nothing";
        EXPECT_EQ(outside, 0) << "drawn outside the frame-rate area";
        EXPECT_GT(graph, 0) << "no graph line";
    });
}
