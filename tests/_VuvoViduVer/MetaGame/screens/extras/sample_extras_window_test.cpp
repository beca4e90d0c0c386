// The sample game's extras as a player opens them, in a real window under
// Xvfb with a pad SDL makes up: EXTRA on the main menu lists the characters
// and the credits; the characters' viewer shows a fighter's biography, its
// figure standing and its ratings as stars, and right turns to the next;
// the credits' text comes up from below the screen and scrolls up the
// window at the pace the screen keeps; back returns to the extras, as it
// does from the characters' viewer, and so does the credits' end.

#include "_VuvoViduVer/MetaGame/screens/extras/bio_viewer_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

std::vector<std::string> entry_texts()
{
    std::vector<std::string> texts;
    if (const auto* menu = top_screen<program::MenuScreen>())
        for (int32_t i = 0; i < menu->entry_count(); ++i) texts.emplace_back(menu->entry_at(i)->text.view_or_empty());
    return texts;
}

std::string shown_text(const program::GameScreen& screen, const char* node)
{
    const auto* text = dynamic_cast<const GuiTextInstance*>(screen.find_gui_node(node));
    return text ? text->_text.str() : "(no text node " + std::string(node) + ")";
}

// The stars of a rating row not hidden.
int32_t stars_shown(const program::GameScreen& screen, const char* row)
{
    const GuiNodeInstance* ratings = screen.find_gui_node(row);
    int32_t shown = 0;
    for (const char* star : {"STAR0", "STAR1", "STAR2", "STAR3", "STAR4"}) {
        const GuiNodeInstance* node = ratings ? ratings->find_node_in_children(star) : nullptr;
        shown += node && !node->_isHidden ? 1 : 0;
    }
    return shown;
}

int32_t changed_pixels(const Picture& a, const Picture& b)
{
    int32_t changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return changed;
}

// The top row of the pixels the credits' text adds to the window (-1 for none).
int32_t top_of_the_text(program::CreditsScreen& credits)
{
    const Picture shown = draw_and_read();
    GuiNodeInstance* text = credits.find_gui_node("credits");
    if (!text) return -1;
    text->_isHidden = true;
    const Picture without = draw_and_read();
    text->_isHidden = false;
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x)
            if (shown.at(x, y) != without.at(x, y)) return y;
    return -1;
}

}  // namespace

using SampleExtrasInTheWindow = SampleWindowTest;

TEST_F(SampleExtrasInTheWindow, TheCreditsScrollUpTheWindowAndBackOrTheirEndReturnsToTheExtras)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return main_menu_on(program::MenuScreen::SubmenuEnum::extra); }, "moved to EXTRA"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::ExtrasScreen>() != nullptr; },
                              "opened the extras"));
        EXPECT_EQ(entry_texts(), (std::vector<std::string>{"Characters", "Credits"}));

        // The characters' viewer: a fighter's biography with its figure and its stars, right to the next, and back.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::BioViewerScreen>() != nullptr; },
                              "opened the characters"));
        program::do_update();
        program::BioViewerScreen& bios = *top_screen<program::BioViewerScreen>();
        EXPECT_EQ(bios.screenTitle.str(), "Rook");
        EXPECT_EQ(shown_text(bios, "OCCUPATION"), "Night-shift mechanic");
        EXPECT_EQ(shown_text(bios, "BIO"), "Grew up on the street he now keeps clear.");
        EXPECT_EQ(stars_shown(bios, "POWER"), 3);
        GuiNodeInstance* figure = bios.find_gui_node("SPR_0");
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->_isHidden);
        EXPECT_TRUE(bios.find_gui_node("SPR_1")->_isHidden) << "one figure per fighter";
        const Picture withFigure = draw_and_read();
        figure->_isHidden = true;
        const Picture withoutFigure = draw_and_read();
        figure->_isHidden = false;
        EXPECT_GT(changed_pixels(withFigure, withoutFigure), 100) << "the fighter standing in the window";
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [&] { return bios.screenTitle.str() == "Vela"; },
                              "turned to the next fighter"));
        EXPECT_EQ(shown_text(bios, "STYLE"), "Kickboxing");
        EXPECT_EQ(stars_shown(bios, "SPEED"), 5);
        EXPECT_EQ(stars_shown(bios, "STAMINA"), 2);
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::ExtrasScreen>() != nullptr; },
                              "came back from the characters"));

        // The credits, from below the screen up into it.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] {
            const auto* extras = top_screen<program::ExtrasScreen>();
            return extras && extras->get_selected_menu_entry_id(0) == 1;
        }, "moved to the credits"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::CreditsScreen>() != nullptr; },
                              "opened the credits"));
        program::CreditsScreen& credits = *top_screen<program::CreditsScreen>();
        EXPECT_EQ(top_of_the_text(credits), -1) << "the text starts below the screen";
        ASSERT_TRUE(play_until([&] { return credits.creditsCurrentOffset > 250; }, [](int32_t) {}, 3000, "scrolled in"));
        const float firstOffset = credits.creditsCurrentOffset;
        const int32_t firstTop = top_of_the_text(credits);
        ASSERT_GE(firstTop, 0) << "the credits' text in the window";
        for (int32_t tick = 0; tick < 30; ++tick) program::do_update();
        const float secondOffset = credits.creditsCurrentOffset;
        const int32_t secondTop = top_of_the_text(credits);
        ASSERT_NE(top_screen<program::CreditsScreen>(), nullptr) << "still scrolling; laid out " << credits.credtisTotalHeight;
        ASSERT_GT(secondOffset, firstOffset);
        // The layout's 1080 units shown in the render rectangle's height.
        const double scale = graphics::currentRenderRect.height / 1080.0;
        EXPECT_NEAR(firstTop - secondTop, (secondOffset - firstOffset) * scale, 3);
        EXPECT_GT(firstTop - secondTop, 10) << "moved up the window";

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::ExtrasScreen>() != nullptr; },
                              "came back from the credits"));

        // Once more, to their end, which closes them by itself.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::CreditsScreen>() != nullptr; },
                              "opened the credits again"));
        // Their scroll ends once every line has gone up and out of the window.
        program::CreditsScreen& again = *top_screen<program::CreditsScreen>();
        ASSERT_TRUE(play_until([&] { return again.part == 2; }, [](int32_t) {}, 3000, "scrolled the credits through"));
        EXPECT_EQ(top_of_the_text(again), -1) << "no line left in the window";
        ASSERT_TRUE(play_until([] { return top_screen<program::ExtrasScreen>() != nullptr; }, [](int32_t) {}, 3000,
                               "ran the credits to their end"));

    });
}
