// The sample game's long lists in a real window under Xvfb with a pad SDL
// makes up: the keyboard's bindings, the advanced video options and free
// training's pause menu hold more entries than their panel has room for.
// As the cursor goes down every entry, round to the first again and up
// round to the last, the window shows the entry under the cursor, every
// entry it draws lies inside the list's panel (and the pause menu's inside
// its pop-up's panel), and it draws fewer entries than the list holds: the
// list scrolls inside its panel instead of running off it.

#include "_VuvoViduVer/MetaGame/screens/options/advanced_graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gui/gui_text_instance.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

int32_t selected_entry()
{
    const auto* menu = top_menu();
    return menu ? menu->get_selected_menu_entry_id(0) : -1;
}

// One press of `button` on `pad`, until the cursor has moved.
testing::AssertionResult move_cursor(VirtualPad& pad, SDL_GameControllerButton button)
{
    const int32_t before = selected_entry();
    return tap_until(pad, button, [&] { return selected_entry() != before; }, "moved the cursor");
}

// The entries' texts the window shows now, with the panel checked: every
// entry text drawn lies inside it. The panel is the list node's own
// height, or the node `panelNode` (a pop-up's panel quad) when named.
std::vector<std::string> shown_entries(const program::MenuScreen& menu, const char* listNode, const char* panelNode)
{
    const GuiNodeInstance* list = menu.find_gui_node(listNode);
    const GuiNodeInstance* panel = panelNode ? menu.find_gui_node(panelNode) : list;
    EXPECT_NE(panel, nullptr) << (panelNode ? panelNode : listNode);
    if (!panel) return {};
    const Rect_s& rect = graphics::currentRenderRect;
    const float scale = static_cast<float>(rect.height) / 1080.0f;
    const float top = static_cast<float>(rect.y) + panel->_data->position.y * scale;
    const float bottom = top + panel->LocalSize().y * scale;
    std::vector<std::string> shown;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& drawn) {
        if (!drawn.node._data || drawn.node._data->name.view_or_empty() != "entry_text") return;
        shown.emplace_back(drawn.text);
        EXPECT_GE(drawn.topLeft.y, top - 1.0f) << drawn.text << " above the panel";
        EXPECT_LE(drawn.topLeft.y + static_cast<float>(drawn.box.y), bottom + 1.0f) << drawn.text << " below the panel";
    };
    draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    return shown;
}

// Down through every entry and round to the first, then up round to the
// last: the entry under the cursor is always among those shown.
void walk_the_list(VirtualPad& pad, const char* listNode, const char* panelNode = nullptr)
{
    const auto* menu = top_menu();
    ASSERT_NE(menu, nullptr);
    const int32_t count = menu->entry_count();
    size_t mostShown = 0;
    const auto check = [&](const char* step) {
        const std::vector<std::string> shown = shown_entries(*menu, listNode, panelNode);
        const MenuEntry* selected = menu->entry_at(selected_entry());
        ASSERT_NE(selected, nullptr);
        const std::string text(selected->text.view_or_empty());
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end())
            << step << ": the entry under the cursor (" << selected_entry() << ", \"" << text << "\") is not shown";
        mostShown = std::max(mostShown, shown.size());
    };
    check("at the start");
    for (int32_t press = 0; press < count && !testing::Test::HasFatalFailure(); ++press) {
        ASSERT_TRUE(move_cursor(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        check("going down");
    }
    ASSERT_TRUE(move_cursor(pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
    check("up round the top");
    EXPECT_GT(mostShown, 3u);
    EXPECT_LT(mostShown, static_cast<size_t>(count)) << "the list is longer than its panel";
}

}  // namespace

using SampleLongListsInTheWindow = SampleWindowTest;

TEST_F(SampleLongListsInTheWindow, TheKeyboardTheAdvancedVideoAndTheTrainingPauseListsScrollInsideTheirPanelsWithTheCursor)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP,
                              [] { return main_menu_on(program::MenuScreen::SubmenuEnum::options); }, "moved to OPTIONS"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "opened the options"));

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("KEYBOARD_CONFIG"); },
                              "moved to the keyboard"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::KeyboardConfigScreen>() != nullptr; },
                              "opened the keyboard's screen"));
        walk_the_list(pad, "CONTROLS");
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "left the keyboard's screen"));

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO"); }, "moved to VIDEO"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::GraphicsOptionsScreen>() != nullptr; },
                              "opened the video options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO_ADVANCED"); },
                              "moved to the advanced options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return top_screen<program::AdvancedGraphicsOptionsScreen>() != nullptr; },
                              "opened the advanced options"));
        walk_the_list(pad, "SUB_MENU");
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "came back to the options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "left the options"));

        // Free training, paused: its settings make the pause menu's longest list.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                              [] { return main_menu_on(program::MenuScreen::SubmenuEnum::training); }, "moved to Training"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::TrainingSelectScreen>() != nullptr; },
                              "opened the training"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::shell().in_gameplay(); },
                              "started free training"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_START,
                              [] { return dynamic_cast<const program::PauseMenuScreen*>(top_menu()) != nullptr; },
                              "paused"));
        walk_the_list(pad, "ENTRIES", "panel");

    });
}
