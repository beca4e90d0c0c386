// The pause menu of every kind of game the main menu starts, in a real
// window under Xvfb with pads SDL makes up, left back into the game each
// way a player has: START, then each of the menu's own entries in turn
// (taken from the menu as it stands at each opening). A question an entry
// asks is accepted, a screen it opens is left with B, and then the menu
// with B, which resumes the game. After each way the game plays on and is
// drawn as a player sees it, HUD included, and the GUI's binding context
// names no screen that has left its stack (the pause menu just closed is
// freed: drawing through it was a crash). The entry that gives the game up
// is the one way that leaves it, and it comes last.

#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/screens/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gui/gui_context.h"
#include "platform/online/global_state.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>

namespace {

using namespace program_window;
using namespace window_play;
using Submenu = program::MenuScreen::SubmenuEnum;

struct GameKind {
    const char* name;
    Submenu submenu;
    // A battle wants a second player; the second pad's first press joins.
    bool twoPlayers;
};

void PrintTo(const GameKind& kind, std::ostream* out)
{
    *out << kind.name;
}

program::GameScreen* pause_top()
{
    const auto& screens = program::pauseMenu.screenList;
    return screens.empty() ? nullptr : screens.back().get();
}

program::PauseMenuScreen* pause_menu()
{
    return dynamic_cast<program::PauseMenuScreen*>(pause_top());
}

bool playing()
{
    return program::shell().in_gameplay() && program::pauseMenu.IsEmpty() && game::state &&
           game::get_character_by_player_id(0);
}

bool on_a_stack(const GuiScreen* screen)
{
    for (const program::ScreenManager* stack : {&program::mainMenu, &program::pauseMenu})
        for (const auto& held : stack->screenList)
            if (held.get() == screen) return true;
    return false;
}

std::string entry_text(const program::MenuScreen& menu, int32_t index)
{
    const MenuEntry* entry = menu.entry_at(index);
    return entry ? std::string(entry->text.view_or_empty()) : std::string();
}

class Player {
public:
    Player(VirtualPad& pad, VirtualPad& second) : _pad(pad), _second(second) {}

    testing::AssertionResult start(const GameKind& kind)
    {
        testing::AssertionResult reached =
            play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(_pad), 600, "reached the main menu");
        if (!reached) return reached;
        reached = play_until([&] { return main_menu_on(kind.submenu); }, [&](int32_t tick) {
            _pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
            _pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, tick % 12 == 6);
        }, 600, "moved to the game's entry");
        _pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        if (!reached) return reached;
        const auto first = tap_a(_pad);
        const auto second = tap_a(_second);
        reached = play_until([&] { return playing() && (!kind.twoPlayers || game::get_character_by_player_id(1)); },
                             [&](int32_t tick) {
                                 first(tick);
                                 if (kind.twoPlayers) second(tick + 10);
                             },
                             3000, "started the game");
        if (!reached) return reached;
        wait(60);  // the stage fades in over its first second
        return testing::AssertionSuccess();
    }

    // START until the pause menu is on top; a screen over the game (a stage's
    // opening) may want A first.
    testing::AssertionResult open_pause()
    {
        for (int32_t attempt = 0; attempt < 3; ++attempt) {
            if (tap(SDL_CONTROLLER_BUTTON_START, [] { return pause_menu() != nullptr; }, 240)) {
                wait(20);  // a menu takes input a few ticks after it opens
                if (pause_menu()) return testing::AssertionSuccess();
            }
            tap(SDL_CONTROLLER_BUTTON_A, [] { return false; }, 24);
        }
        return testing::AssertionFailure() << "no pause menu opened; at " << where();
    }

    // Through whatever the pause stack holds: a question is accepted with A,
    // and How to play (which only A leaves) left with A; every other screen,
    // the pause menu too, left with B. The A presses that chose an entry may
    // have opened How to play once more, depending on the ticks a screen
    // waits before it takes input.
    void leave_the_pause_stack()
    {
        for (int32_t step = 0; step < 12 && program::shell().in_gameplay() && !program::pauseMenu.IsEmpty(); ++step) {
            program::GameScreen* screen = pause_top();
            const bool byA = dynamic_cast<program::MessageBoxScreen*>(screen) != nullptr ||
                             dynamic_cast<program::HowToPlayScreen*>(screen) != nullptr;
            tap(byA ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_B, [&] { return pause_top() != screen; }, 60);
        }
    }

    // Back in the game, a game that restarts waited for (a video skipped
    // as a player does).
    testing::AssertionResult back_in_the_game(const std::string& way)
    {
        leave_the_pause_stack();
        return play_until(playing, tap_a(_pad), 1200, ("came back to the game after " + way).c_str());
    }

    testing::AssertionResult out_of_the_game(const std::string& way)
    {
        leave_the_pause_stack();
        return play_until([] { return !program::shell().in_gameplay(); }, [](int32_t) {}, 600,
                          ("left the game after " + way).c_str());
    }

    // The game runs on, drawn as a player sees it, with no screen in the
    // GUI's context that has left its stack.
    testing::AssertionResult plays_on(const std::string& way)
    {
        const GuiScreen* named = gui_context::gameScreen;
        if (named && !on_a_stack(named))
            return testing::AssertionFailure() << way << ": the GUI still names a screen that left its stack";
        const int32_t before = game::state->framesElapsed;
        for (int32_t frame = 0; frame < 3; ++frame) {
            const Picture picture = draw_and_read();
            if (picture.pixels.empty()) return testing::AssertionFailure() << way << ": nothing read back";
            program::do_update();
        }
        if (!playing()) return testing::AssertionFailure() << way << ": the game stopped; at " << where();
        if (game::state->framesElapsed == before)
            return testing::AssertionFailure() << way << ": the game stands still after the pause";
        return testing::AssertionSuccess();
    }

    // Chooses entry `index` of the pause menu with the pad: the cursor moved
    // down onto it, then A and the program until the screens settle.
    testing::AssertionResult choose(int32_t index)
    {
        program::PauseMenuScreen* menu = pause_menu();
        const auto on_it = [&] { return pause_menu() == menu && menu->get_selected_menu_entry_id(0) == index; };
        for (int32_t press = 0; press <= 2 * menu->entry_count() && !on_it(); ++press)
            tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return false; }, 12);
        if (!on_it()) return testing::AssertionFailure() << "the cursor never reached \"" << entry_text(*menu, index) << "\"";
        tap(SDL_CONTROLLER_BUTTON_A, [] { return false; }, 2);
        tap(SDL_CONTROLLER_BUTTON_A, [] { return false; }, 30);
        return testing::AssertionSuccess();
    }

private:
    static void wait(int32_t ticks)
    {
        for (int32_t tick = 0; tick < ticks; ++tick) program::do_update();
    }

    template <class Done>
    bool tap(SDL_GameControllerButton button, Done done, int32_t ticks)
    {
        for (int32_t tick = 0; tick < ticks; ++tick) {
            if (done()) break;
            _pad.set_button(button, tick % 12 < 2);
            program::do_update();
        }
        _pad.set_button(button, false);
        return done();
    }

    VirtualPad& _pad;
    VirtualPad& _second;
};

class SamplePauseInTheWindow : public SampleWindowTest, public testing::WithParamInterface<GameKind> {};

}  // namespace

TEST_P(SamplePauseInTheWindow, EveryWayBackFromThePauseMenuResumesTheGameAndDrawsIt)
{
    play_two([&](VirtualPad& pad, VirtualPad& second) {
        Player player(pad, second);
        ASSERT_TRUE(player.start(GetParam()));
        const std::string modeName = typeid(*online::GlobalState()->gameMode).name();

        ASSERT_TRUE(player.open_pause());
        ASSERT_TRUE(player.back_in_the_game("START"));
        ASSERT_TRUE(player.plays_on("START"));

        // Each entry once, by its text: an entry may change the menu (the
        // training's placement mode swaps some), so the menu is read again at
        // each opening. The last entry gives the game up and comes last.
        std::set<std::string> chosen;
        std::string resumedBy;
        std::string gaveUpBy;
        for (int32_t round = 0; round < 40 && gaveUpBy.empty(); ++round) {
            ASSERT_TRUE(player.open_pause()) << "after" << resumedBy;
            const program::PauseMenuScreen& menu = *pause_menu();
            const int32_t last = menu.entry_count() - 1;
            int32_t next = last;
            for (int32_t i = last - 1; i >= 0; --i) {
                const MenuEntry* entry = menu.entry_at(i);
                if (entry && !entry->IsLocked() && !chosen.count(entry_text(menu, i))) next = i;
            }
            const std::string text = "\"" + entry_text(menu, next) + "\"";
            chosen.insert(entry_text(menu, next));
            ASSERT_TRUE(player.choose(next));
            if (next == last) {
                ASSERT_TRUE(player.out_of_the_game(text));
                gaveUpBy = text;
            } else {
                ASSERT_TRUE(player.back_in_the_game(text));
                ASSERT_TRUE(player.plays_on(text));
                resumedBy += " " + text;
            }
        }
        EXPECT_FALSE(gaveUpBy.empty()) << "no entry gave the game up";
        std::printf("%s: resumed by START and%s; given up by %s\n", modeName.c_str(), resumedBy.c_str(), gaveUpBy.c_str());
        EXPECT_GE(chosen.size(), 4u) << "resume, how to play, the options and the exit at least";
    });
}

INSTANTIATE_TEST_SUITE_P(GameKinds, SamplePauseInTheWindow,
                         testing::Values(GameKind{"Story", Submenu::story, false}, GameKind{"Arcade", Submenu::arcade, false},
                                         GameKind{"Challenge", Submenu::challenges, false},
                                         GameKind{"Survival", Submenu::survival, false},
                                         GameKind{"Training", Submenu::training, false},
                                         GameKind{"Battle", Submenu::battle, true}),
                         [](const testing::TestParamInfo<GameKind>& info) { return std::string(info.param.name); });
