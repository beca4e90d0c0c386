// The sample game as a player first meets it, in a real window under Xvfb:
// the tool's intro video plays until a button of a pad (SDL's virtual
// joystick) is pressed, the title then shows its game title's glyphs where its layout
// puts them over its blue backdrop and blinks its "press any button" strip
// until a button is pressed again, and the main menu follows. There the
// plate under the cursor is lit, a held down repeats at the menus' pace and
// two pads pressing in one tick move the cursor twice.

#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "data_folder/gui_layouts.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_wall_clock.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace program_window;
using window_play::reach_the_settled_main_menu;

// Steps the program until `done` holds, at most `frames` frames.
template <class Done>
bool run_until(Done done, int32_t frames)
{
    for (int32_t frame = 0; frame < frames && !done(); ++frame) xna::game()->RunOneFrame();
    return done();
}

// The same, one logic tick at a time: a frame may run two or three ticks,
// and the title leaves at the tick after it came.
template <class Done>
bool tick_until(Done done, int32_t ticks)
{
    for (int32_t tick = 0; tick < ticks && !done(); ++tick) program::do_update();
    return done();
}

// One press of `button` (down for a tick), then ten ticks for the menu to follow.
void press_once(VirtualPad& pad, SDL_GameControllerButton button)
{
    pad.set_button(button, true);
    program::do_update();
    pad.set_button(button, false);
    tick_until([] { return false; }, 10);
}

// The box of the pixels that differ between two pictures, over rows [0, rowEnd).

Box difference(const Picture& a, const Picture& b, int32_t rowEnd)
{
    Box box;
    for (int32_t y = 0; y < rowEnd; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

}  // namespace

// The screen of the window's first size: a full-screen window on a server
// without a window manager keeps the size it was made with.
struct SampleTitleWindow : SampleWindowTest {
    SampleTitleWindow() : SampleWindowTest(800, 480, Fonts::needed) {}
};

TEST_F(SampleTitleWindow, APadPressSkipsTheIntroAndTheTitleShowsItsTextAndBlinksItsStripUntilTheNextPressOpensTheMainMenu)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        // The video's clock stands still: only the press can end the intro.
        ASSERT_TRUE(start_sample_window(data));
        ASSERT_TRUE(run_until([] { return top_screen<program::StartGameVideoScreen>() != nullptr; }, 60));
        ASSERT_NE(platform::video_player(), nullptr) << "the intro video did not start";
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        // The intro keeps playing without a press.
        EXPECT_FALSE(run_until([] { return top_screen<program::StartGameVideoScreen>() == nullptr; }, 120));
        // Its first frame fills the window: the night sky over the skyline.
        const Picture intro = draw_and_read();
        const fna::Color sky = intro.at(intro.width / 2, intro.height / 5);
        EXPECT_GT(sky.B, 50);
        EXPECT_GT(sky.B, sky.R + 20);
        const fna::Color street = intro.at(intro.width / 2, intro.height * 9 / 10);
        EXPECT_LT(street.R + street.G + street.B, 150);
        pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
        ASSERT_TRUE(tick_until([] { return top_screen<program::TitleScreen>() != nullptr; }, 30));

        // The game's title, drawn and then hidden: its glyphs are what changes.
        const Picture shown = draw_and_read();
        GuiNodeInstance* title = top_screen<program::TitleScreen>()->find_gui_node("game_title");
        ASSERT_NE(title, nullptr);
        title->_isHidden = true;
        const Picture without = draw_and_read();
        title->_isHidden = false;
        // The layout centres the title at (960, 320) of its 1920 x 1080, which
        // the window shows in its render rectangle.
        const Rect_s& rect = graphics::currentRenderRect;
        const Box glyphs = difference(shown, without, rect.y + rect.height / 2);
        ASSERT_GE(glyphs.maxX, 0) << "no title text in the picture";
        const int32_t centreX = (glyphs.minX + glyphs.maxX) / 2;
        const int32_t centreY = (glyphs.minY + glyphs.maxY) / 2;
        EXPECT_NEAR(centreX, rect.x + rect.width * 960 / 1920, rect.width / 40);
        EXPECT_NEAR(centreY, rect.y + rect.height * 320 / 1080, rect.height / 20);
        EXPECT_GT(glyphs.maxX - glyphs.minX, rect.width / 20) << "a few glyphs wide";
        EXPECT_LT(glyphs.maxX - glyphs.minX, rect.width * 560 / 1920) << "within the layout's text area";
        // The backdrop's blue, not black, away from everything else.
        const fna::Color corner = shown.at(rect.x + rect.width / 20, rect.y + rect.height / 20);
        EXPECT_GT(corner.B, 40);
        EXPECT_GT(corner.B, corner.R);

        // The press that ended the intro is not one for the title: it waits,
        // its "press any button" strip blinking once a second (the gold
        // plate under the strip's text, at (960, 940) of the layout).
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        const int32_t stripX = rect.x + rect.width / 2 - rect.width * 300 / 1920;
        const int32_t stripY = rect.y + rect.height * 940 / 1080;
        // The blink follows the GUI's wall clock, which here moves a 60th of
        // a second each tick, as it would for a player.
        int64_t clock = gui_wall_clock::now();
        gui_wall_clock::now = [&clock] { return clock; };
        int32_t litFrames = 0, darkFrames = 0;
        for (int32_t tick = 0; tick < 180; tick += 6) {
            for (int32_t step = 0; step < 6; ++step) {
                clock += 10'000'000 / 60;
                program::do_update();
            }
            ASSERT_NE(top_screen<program::TitleScreen>(), nullptr) << "the title left without a press, tick " << tick;
            const fna::Color strip = draw_and_read().at(stripX, stripY);
            const bool gold = strip.R > 200 && strip.G > 150 && strip.B < 120;
            (gold ? litFrames : darkFrames) += 1;
        }
        EXPECT_GE(litFrames, 5) << "the strip shows";
        EXPECT_GE(darkFrames, 5) << "and blinks";
        gui_wall_clock::now = gui_wall_clock::local_time_ticks;
        pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_TRUE(tick_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, 2));
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleTitleWindow, OnTheMainMenuThePlateUnderTheCursorIsLitAndAPressOfDownMovesTheLight)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(reach_the_settled_main_menu(pad));
        const program::MainMenuScreen& menu = *top_screen<program::MainMenuScreen>();
        const int32_t first = menu.get_selected_menu_entry_id(0);
        const Box before = gold_box(draw_and_read());

        press_once(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        const int32_t second = menu.get_selected_menu_entry_id(0);
        const Box after = gold_box(draw_and_read());

        // The layout's first column: plates of 480 x 56, 64 apart, from its corner in its 1920 x 1080.
        ASSERT_EQ(first, 0);
        ASSERT_GT(second, first);
        ASSERT_LT(second, 7) << "still in the first column";
        const Rect_s& rect = graphics::currentRenderRect;
        const double scale = rect.height / 1080.0;
        ASSERT_GE(before.maxX, 0) << "no lit plate";
        ASSERT_GE(after.maxX, 0) << "no lit plate after the press";
        EXPECT_NEAR(before.minX, rect.x + gui_layouts::mainMenuColumnsLeft * scale, 2);
        EXPECT_NEAR(before.minY, rect.y + gui_layouts::mainMenuColumnsTop * scale, 2);
        EXPECT_NEAR(before.maxX - before.minX + 1, 480 * scale, 3);
        EXPECT_NEAR(before.maxY - before.minY + 1, 56 * scale, 3);
        EXPECT_EQ(after.minX, before.minX);
        EXPECT_NEAR(after.minY - before.minY, (second - first) * 64 * scale, 2);
    });
}

TEST_F(SampleTitleWindow, OnTheMainMenuRightAndLeftStepBetweenItsColumnsUnderItsLogoTitleAndHints)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(reach_the_settled_main_menu(pad));
        const program::MainMenuScreen& menu = *top_screen<program::MainMenuScreen>();
        const auto press = [&](SDL_GameControllerButton button) {
            press_once(pad, button);
            return menu.entry_at(menu.get_selected_menu_entry_id(0))->subMenuId;
        };
        const Rect_s& rect = graphics::currentRenderRect;
        const double scale = rect.height / 1080.0;
        const Box first = gold_box(draw_and_read());
        // Down twice, then right: the session's column (its one entry), right
        // again: the third column, on its first row; left and left: back to the modes.
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 1);
        const Box session = gold_box(draw_and_read());
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 2);
        const Box third = gold_box(draw_and_read());
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 2) << "the last column has nothing on its right";
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 1);
        EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), 0);
        EXPECT_EQ(menu.get_selected_menu_entry_id(0), 0) << "the session's one row leads back to the first";
        ASSERT_GE(session.maxX, 0);
        ASSERT_GE(third.maxX, 0);
        EXPECT_NEAR(session.minX - first.minX, gui_layouts::mainMenuColumnStep * scale, 2);
        EXPECT_NEAR(third.minX - first.minX, 2 * gui_layouts::mainMenuColumnStep * scale, 2);
        EXPECT_EQ(session.minY, first.minY);
        EXPECT_EQ(third.minY, first.minY);

        // Over the columns the logo (its warm plate) and the screen's title;
        // along the bottom the select hint, and none for the back button,
        // which does nothing here.
        const Picture picture = draw_and_read();
        const auto lit_in = [&](int32_t top, int32_t bottom, int32_t left, int32_t right, auto is_lit) {
            int32_t count = 0;
            for (int32_t y = rect.y + static_cast<int32_t>(top * scale); y < rect.y + bottom * scale; ++y)
                for (int32_t x = rect.x + static_cast<int32_t>(left * scale); x < rect.x + right * scale; ++x)
                    count += is_lit(picture.at(x, y)) ? 1 : 0;
            return count;
        };
        const auto warm = [](const fna::Color& c) { return c.R > 230 && c.G > 210 && c.B > 150 && c.B < 210; };
        const auto bright = [](const fna::Color& c) { return c.R + c.G + c.B > 500; };
        EXPECT_GT(lit_in(50, 190, 700, 1220, warm), 1000) << "the logo";
        EXPECT_GT(lit_in(276, 334, 660, 1260, bright), 50) << "the title";
        EXPECT_GT(lit_in(1006, 1054, 40, 480, bright), 50) << "the select hint";
        EXPECT_EQ(lit_in(1006, 1054, 500, 940, bright), 0) << "no back hint";
        EXPECT_EQ(menu.bMenuAction.view_or_empty(), "");
    });
}

TEST_F(SampleTitleWindow, OnTheMainMenuAHeldDownRepeatsAtItsPaceAndTwoPadsPressingInOneTickMoveTwice)
{
    play_two([&](VirtualPad& first, VirtualPad& second) {
        ASSERT_TRUE(reach_the_settled_main_menu(first));
        const program::MainMenuScreen& menu = *top_screen<program::MainMenuScreen>();

        // Down held on one pad for 40 ticks: the cursor moves at once, then
        // after 21 ticks, then every 6.
        std::vector<int32_t> moves;
        first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        for (int32_t held = 0; held < 40; ++held) {
            const int32_t before = menu.get_selected_menu_entry_id(0);
            program::do_update();
            if (menu.get_selected_menu_entry_id(0) != before) moves.push_back(held);
        }
        first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        EXPECT_EQ(moves, (std::vector<int32_t>{0, 21, 27, 33, 39}));

        // Back to the top, then both pads press down in the same tick: two entries.
        tick_until([] { return false; }, 10);
        for (int32_t press = 0; press < 24 && menu.get_selected_menu_entry_id(0) != 0; ++press) {
            first.set_button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
            program::do_update();
            first.set_button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
            program::do_update();
        }
        ASSERT_EQ(menu.get_selected_menu_entry_id(0), 0);
        first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        second.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        program::do_update();
        first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        second.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        EXPECT_EQ(menu.get_selected_menu_entry_id(0), 2);
    });
}
