/*
 * Pins down the versus mode alone and inside the global state that carries it. The tests follow
 * its arena, state and team list through comparison and the stored bytes, then check what the
 * global state derives from the mode: the versus check and the number of continues. Team lookup by
 * player index closes the set, including indices outside the list.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"

#include "core/exceptions.h"
#include "schema/gameplay_config_data.h"
#include "schema/meta_game_global_state.h"
#include "support/proto_bytes.h"
#include "support/record_test.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

namespace {

using Versus = GameMode::Versus;

class VersusMode : public RecordTest {};

std::shared_ptr<Versus> versus(int32_t arena, Array<int32_t> teams)
{
    auto mode = std::make_shared<Versus>();
    mode->arenaId = arena;
    mode->teamArray = std::move(teams);
    return mode;
}

}  // namespace

TEST_F(VersusMode, ModesAreEqualOnlyWithTheSameKindArenaStateAndTeams)
{
    EXPECT_TRUE(versus(1, {0, 0, 1, 1})->is_equal_to(*versus(1, {0, 0, 1, 1})));
    EXPECT_FALSE(versus(1, {0, 0, 1, 1})->is_equal_to(*versus(1, {0, 1, 0, 1})));
    EXPECT_FALSE(versus(1, {0, 0, 1, 1})->is_equal_to(*versus(2, {0, 0, 1, 1})));
    // Length counts too: a lone team 0 is not the same as no teams.
    EXPECT_FALSE(versus(1, {})->is_equal_to(*versus(1, {0})));
    auto gameplay = versus(1, {0, 0, 1, 1});
    gameplay->state = Versus::StateEnum::gameplay;
    EXPECT_FALSE(versus(1, {0, 0, 1, 1})->is_equal_to(*gameplay));

    MetaGameGlobalState a, b;
    a.gameMode = versus(0, {0, 1});
    EXPECT_FALSE(a.is_equal_to(b));
    // This is a separate object with the same contents, so the global states must compare their
    // modes by value, not by pointer.
    b.gameMode = versus(0, {0, 1});
    EXPECT_TRUE(a.is_equal_to(b));
    EXPECT_TRUE(a.IsVersus());
    EXPECT_FALSE(MetaGameGlobalState().IsVersus());
}

TEST_F(VersusMode, TheTeamsWriteOneVarintEachAndTheKindReadsBack)
{
    auto state = std::make_shared<MetaGameGlobalState>();
    state->gameMode = versus(2, {0, 0, 1, 1});
    // The teams are unpacked, each repeating the key 18, and zeros are written out too. The inner
    // length 0C is 12: two bytes each for arena, state and the four teams.
    const std::string bytes = written(box(state));
    // field 3 { kind 6 { arena 2, state 0, teams 0 0 1 1 } }
    EXPECT_NE(bytes.find(hex_bytes("1A 0E 32 0C 08 02 10 00 18 00 18 00 18 01 18 01")), std::string::npos) << to_hex(bytes);
    const auto back = unbox<std::shared_ptr<MetaGameGlobalState>>(read_back(bytes, type_of<MetaGameGlobalState>()));
    ASSERT_NE(back->gameMode, nullptr);
    EXPECT_TRUE(back->gameMode->is_equal_to(*state->gameMode));
}

TEST_F(VersusMode, AModeWithoutItsKindPartCannotBeRead)
{
    // Field 3 is present but empty, so nothing says which class to create, and reading throws
    // instead of leaving the mode null.
    EXPECT_THROW(read_back(hex_bytes("1A 00"), type_of<MetaGameGlobalState>()), Exception);
}

TEST_F(VersusMode, TheDifficultyIsTheGameplayConfigurationsVersusSettings)
{
    InstalledRootContent root;
    root.gameplay->versusDifficultySettings->continues = 7;
    MetaGameGlobalState state;
    state.gameMode = versus(0, {});
    EXPECT_EQ(state.ContinueCount(), 7);
    // With no mode there are no difficulty settings to ask, and the count falls back to 0.
    EXPECT_EQ(MetaGameGlobalState().ContinueCount(), 0);
    state.reset_players();
    EXPECT_EQ(state.playerArray[3].continues, 7);
}

TEST_F(VersusMode, APlayersTeamIsItsEntryClampedIntoTheTeamsAndNoneWithoutTeams)
{
    const auto mode = versus(0, {2, 0, 1, 3});
    // Player 7 is clamped to the last index, 3, giving team 3; player -1 is clamped to index 0,
    // giving team 2.
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 0}, {3, 3}, {7, 3}, {-1, 2}};
    for (const auto& [player, team] : cases) EXPECT_EQ(mode->get_PlayerTeam(player), team) << player;
    EXPECT_EQ(versus(0, {})->get_PlayerTeam(1), 0);
    EXPECT_EQ(versus(0, Array<int32_t>())->get_PlayerTeam(1), 0);
}
