// Two players on one machine set up a story game of the sample in a real
// window under Xvfb, each with a pad SDL makes up: the second pad joins at
// character selection, leaves again with its back button before choosing,
// joins once more, and both choose; the story then starts with both
// fighters on the stage, each with its own look.

#include "_VuvoViduVer/MetaGame/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/program_startup.h"
#include "_VuvoViduVer/MetaGame/program_state.h"
#include "_VuvoViduVer/MetaGame/program_session.h"
#include "_VuvoViduVer/MetaGame/shell_links.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"

#include "program_window.h"
#include "sample_folder.h"
#include "window_play.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace {

using namespace program_window;
using namespace window_play;

}  // namespace

TEST(SampleLocalPlayersInTheWindow, ASecondPadJoinsLeavesAndJoinsAgainAtCharacterSelectionAndBothPlayTheStory)
{
    XvfbDisplay display(640, 360, 24);
    SKIP_OR_FAIL_WITHOUT(display);
    TempFolder folder;
    const std::string data = write_sample_folder(folder);
    ASSERT_FALSE(HasFailure());

    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad first;
        VirtualPad second;
        ASSERT_TRUE(first.attached()) << first.error();
        ASSERT_TRUE(second.attached()) << second.error();
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_A,
                              [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        ASSERT_EQ(online::get_assigned_player_count(), 1);

        // The second pad's A joins it, its B before choosing takes it out again.
        ASSERT_TRUE(tap_until(second, SDL_CONTROLLER_BUTTON_A, [] { return online::get_assigned_player_count() == 2; },
                              "let the second pad join"));
        ASSERT_TRUE(tap_until(second, SDL_CONTROLLER_BUTTON_B, [] { return online::get_assigned_player_count() == 1; },
                              "let the second pad leave"));
        EXPECT_NE(top_screen<program::CharacterSelectionScreen>(), nullptr) << "the first player stays; " << where();

        // Joined again, both choose; the game starts with both fighters.
        ASSERT_TRUE(tap_until(second, SDL_CONTROLLER_BUTTON_A, [] { return online::get_assigned_player_count() == 2; },
                              "let the second pad join again"));
        const auto both_tap = [&, a = tap_a(first), b = tap_a(second)](int32_t tick) { a(tick), b(tick + 10); };
        ASSERT_TRUE(play_until([] { return program::shell().in_gameplay() && game::state && game::get_character_by_player_id(1); },
                               both_tap, 3000, "started the story for two"));
        const auto& players = program::global_state().playerArray;
        ASSERT_TRUE(players[0].IsPlaying());
        ASSERT_TRUE(players[1].IsPlaying());
        EXPECT_FALSE(players[2].IsPlaying());
        EXPECT_NE(std::pair(players[0].PlayableIndex(), players[0].playablePalette),
                  std::pair(players[1].PlayableIndex(), players[1].playablePalette))
            << "two players never wear the same character in the same colours";
        EXPECT_NE(game::get_character_by_player_id(0), nullptr);

        program::shutdown();
        xna::destroy();
    });
}
