// A battle of the sample game between two players on one machine, in a real
// window under Xvfb with two pads SDL makes up: BATTLE on the main menu, the
// arena, the second pad joining at character selection, then a fight in the
// arena in which the first player knocks the second one out, the picture
// naming the winner and still showing the loser's panel, and the game ends
// back at the arenas for the next fight.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/versus_config_screen.h"
#include "framework/video_playback.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/character_data.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <chrono>

using namespace program_window;
using namespace window_play;

using SampleVersusInTheWindow = SampleWindowTest;

TEST_F(SampleVersusInTheWindow, TwoPlayersOnOneMachineFightInTheArenaUntilOneIsOut)
{
    play_two([&](VirtualPad& first, VirtualPad& second) {

        // Down the main menu to BATTLE, one press at a time.
        ASSERT_TRUE(play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(first), 600, "reached the main menu"));
        const auto on_battle = [] { return main_menu_on(program::MenuScreen::SubmenuEnum::battle); };
        ASSERT_TRUE(play_until(on_battle, [&](int32_t tick) {
            first.set_button(SDL_CONTROLLER_BUTTON_A, false);
            first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, tick % 12 == 6);
        }, 300, "moved to BATTLE"));
        first.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

        // The arena, then both pads through character selection (the second one's first press joins).
        const auto both_tap = [&, a = tap_a(first), b = tap_a(second)](int32_t tick) { a(tick), b(tick + 10); };
        bool choseArena = false;
        ASSERT_TRUE(play_until([] { return program::shell().in_gameplay() && game::state && game::get_character_by_player_id(1); },
                               [&](int32_t tick) {
                                   choseArena |= top_screen<program::VersusConfigScreen>() != nullptr;
                                   both_tap(tick);
                               },
                               3000, "started the battle"));
        EXPECT_TRUE(choseArena);
        ASSERT_NE(std::dynamic_pointer_cast<GameMode::Versus>(online::GlobalState()->gameMode), nullptr);

        // The first player fights, the second one only takes the blows.
        Fight fight;
        const auto fighter = fight_through(first, fight, 0, [](const Character& c) { return c.playerId == 1; });
        const auto fight_on = [&](int32_t tick) {
            fighter(tick);
            for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X}) second.set_button(b, false);
        };
        ASSERT_TRUE(play_until([] { return !program::shell().in_gameplay() || game::state->versusResult >= 0; }, fight_on, 20000,
                               "decided the battle"));
        // The winner is named in the middle of the fight's picture.
        ASSERT_TRUE(program::shell().in_gameplay()) << "the battle ended without its result on screen";
        std::vector<std::string> drawn;
        GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) { drawn.emplace_back(text.text); };
        draw_and_read();
        GuiTextInstance::drawnTextListener = nullptr;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Player 1 wins!"), drawn.end());

        // Once the loser's fighter has left the arena, his panel on the HUD
        // still shows his portrait and name, not a bare white square.
        const std::string loser(main_::get_string(game::get_character_by_player_id(1)->Data()->displayName).view_or_empty());
        ASSERT_TRUE(play_until([] { return !program::shell().in_gameplay() || !game::get_character_by_player_id(1); }, fight_on,
                               2000, "took the loser out"));
        ASSERT_TRUE(program::shell().in_gameplay()) << "the battle ended with the loser still in the arena";
        drawn.clear();
        GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) { drawn.emplace_back(text.text); };
        const Picture hud = draw_and_read();
        GuiTextInstance::drawnTextListener = nullptr;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), loser), drawn.end()) << "the loser's name, " << loser;
        const std::string livesLabel(main_::get_string(String("HUD_LIVES")).view_or_empty());
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), livesLabel), drawn.end()) << "a fight has no lives to count";
        int32_t white = 0;
        for (int32_t y = 0; y < hud.height * 180 / 1080; ++y)
            for (int32_t x = 0; x < hud.width; ++x) white += hud.at(x, y) == fna::Color(255, 255, 255, 255) ? 1 : 0;
        const int32_t portraitSide = hud.height * 120 / 1080;
        EXPECT_LT(white, portraitSide * portraitSide / 4) << "a bare white square in the HUD";

        ASSERT_TRUE(play_until([] { return !program::shell().in_gameplay(); }, fight_on, 20000, "ended the battle"));
        EXPECT_FALSE(fight.foesDown.empty()) << "the second player was knocked out";
        EXPECT_GT(fight.lowestLife, Fix()) << "the winner stood";
        EXPECT_NE(top_screen<program::VersusConfigScreen>(), nullptr) << "back at the arenas for another round; " << where();
    });
}
