// Players on one machine set up a story game of the sample in a real window
// under Xvfb, each with a pad SDL makes up, two of them or four: every pad
// after the first joins at character selection, leaves again with its back
// button before choosing and joins once more, and all choose; the story then
// starts with every fighter on the stage, each with its own look, and each
// pad walks its own fighter.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "core/fix.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

// Everyone on the stage: the story's opening video skipped, the game runs
// with a fighter for each of the `count` players.
bool all_on_stage(int32_t count)
{
    if (!program::shell().in_gameplay() || !game::state) return false;
    for (int32_t player = 0; player < count; ++player)
        if (!game::get_character_by_player_id(player)) return false;
    return true;
}

void play_with_pads(const std::string& data, int32_t count)
{
    TestSaveFolder saves;
    ASSERT_TRUE(start_sample_window(data));
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (int32_t i = 0; i < count; ++i) {
        pads.push_back(std::make_unique<VirtualPad>());
        ASSERT_TRUE(pads.back()->attached()) << pads.back()->error();
    }
    ASSERT_TRUE(tap_until(*pads[0], SDL_CONTROLLER_BUTTON_A,
                          [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                          "reached character selection"));
    ASSERT_EQ(online::get_assigned_player_count(), 1);

    // Each further pad's A joins it, its B before choosing takes it out again; then it joins once more.
    for (int32_t i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        const auto joined = [i] { return online::get_assigned_player_count() == i + 1; };
        ASSERT_TRUE(tap_until(*pads[i], SDL_CONTROLLER_BUTTON_A, joined, "let a pad join"));
        ASSERT_TRUE(tap_until(*pads[i], SDL_CONTROLLER_BUTTON_B, [i] { return online::get_assigned_player_count() == i; },
                              "let the pad leave"));
        EXPECT_NE(top_screen<program::CharacterSelectionScreen>(), nullptr) << "the others stay; " << where();
        ASSERT_TRUE(tap_until(*pads[i], SDL_CONTROLLER_BUTTON_A, joined, "let the pad join again"));
    }

    // All choose; the game starts with every fighter.
    std::vector<std::function<void(int32_t)>> taps;
    for (const auto& pad : pads) taps.push_back(tap_a(*pad));
    const auto all_tap = [&](int32_t tick) {
        for (size_t i = 0; i < taps.size(); ++i) taps[i](tick + 5 * static_cast<int32_t>(i));
    };
    ASSERT_TRUE(play_until([count] { return all_on_stage(count); }, all_tap, 3000, "started the story for everyone"));
    const auto& players = program::global_state().playerArray;
    std::set<std::pair<int32_t, int32_t>> looks;
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(players[i].IsPlaying(), i < count) << i;
        if (i < count) looks.emplace(players[i].PlayableIndex(), players[i].playablePalette);
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(count)) << "no two players wear the same character in the same colours";

    // Past the stage's opening, each pad walks its own fighter: one holds right while the others rest, in turn.
    for (int32_t tick = 0; tick < 120; ++tick) program::do_update();
    for (int32_t walker = 0; walker < count; ++walker) {
        SCOPED_TRACE(walker);
        std::vector<Fix> before;
        for (int32_t i = 0; i < count; ++i) before.push_back(game::get_character_by_player_id(i)->X());
        pads[walker]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        for (int32_t tick = 0; tick < 40; ++tick) program::do_update();
        pads[walker]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        for (int32_t tick = 0; tick < 20; ++tick) program::do_update();
        for (int32_t i = 0; i < count; ++i) {
            const Fix x = game::get_character_by_player_id(i)->X();
            if (i == walker)
                EXPECT_GT(x, before[i] + Fix::from_int(1)) << "player " << i << " walked right";
            else
                EXPECT_EQ(x, before[i]) << "player " << i << " stood";
        }
    }

    program::shutdown();
    xna::destroy();
}

}  // namespace

using SampleLocalPlayersInTheWindow = SampleWindowTest;

TEST_F(SampleLocalPlayersInTheWindow, PadsJoinLeaveAndJoinAgainAtCharacterSelectionAndEachWalksItsOwnFighter)
{
    for (const int32_t count : {2, 4}) {
        SCOPED_TRACE(std::to_string(count) + " pads");
        run_in_fresh_process([&] { play_with_pads(data, count); });
    }
}
