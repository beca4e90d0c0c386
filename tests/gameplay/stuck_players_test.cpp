// The emergency teleport of characters left behind, the first-play hints'
// counter and the choice of a free AI position.
#include "gameplay/objects/destroyable_object_instance.h"
#include "support/log_capture.h"
#include "world_stage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts each test at frame 200, past the early frames in which no teleport happens, with the
// scroll-lock wall at x -5.
class StuckPlayers : public WorldStage {
protected:
    void SetUp() override
    {
        WorldStage::SetUp();
        state->framesElapsed = 200;
        level->leftWallX = Fix::from_int(-5);
    }
};

TEST_F(StuckPlayers, APlayerLeftBehindJoinsTheRightmostOtherPlayer)
{
    auto stuck = add_character(at(-10, 3), 0);
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool teleported;
    };
    // Filled in by the second case and kept for the rest, so the order of the cases matters: the
    // first must run with no other player, and the later ones need one to join.
    std::shared_ptr<Character> anchor;
    const Case cases[] = {
        {"alone, with enemies that cannot teleport", [&] { add_character(at(8, 3)); }, false},
        {"before frame 120", [&] { anchor = add_character(at(8, 3), 1); state->framesElapsed = 119; }, false},
        {"while frozen", [&] { state->onlyCharacterToUpdateUid = 999; }, false},
        {"in a cinematic", [&] { state->mode = GameSessionModeEnum::cinematic; }, false},
        {"with teleports switched off", [&] { level->emergencyTeleportEnabled = false; }, false},
        {"wholly left of the wall", [] {}, true},
    };
    // Switches and position are reset for each case, but added characters stay. From the third
    // case on a teleport target exists, so only the switch a case sets can prevent the move; the
    // last sets none and is teleported.
    for (const Case& c : cases) {
        state->framesElapsed = 200;
        state->onlyCharacterToUpdateUid = 0;
        state->mode = GameSessionModeEnum::gameplay;
        level->emergencyTeleportEnabled = true;
        stuck->init_position(game::level_position_to_world_position(at(-10, 3), Fix()));
        c.setUp();
        level->handle_stuck_players_left_wall();
        EXPECT_EQ(stuck->X() != Fix::from_int(-10), c.teleported) << c.what;
    }
    // Placed 3.0 left of the anchor, dropping in from height 4.0 with its previous positions there.
    EXPECT_EQ(stuck->LevelSpacePosition(), anchor->LevelSpacePosition() - FixVec2(Fix::from_int(3), Fix()));
    // The anchor stands at x 8, so the landing point is x 5 at the same depth.
    EXPECT_EQ(stuck->Y(), Fix::from_int(4));
    EXPECT_EQ(stuck->previousPosition, stuck->Position());
}

TEST_F(StuckPlayers, APlayerOverlappingTheWallIsTeleportedOnlyWhenBlocked)
{
    // The wall is the camera's left edge here (the scroll-lock wall would
    // itself hold a character overlapping it): 4.6 - 9.6 = -5.
    level->leftWallX = Fix::MinValue;
    auto camera = std::make_shared<Camera>();
    camera->set_position(at(4.6, 3));
    level->cameraList.Add(camera);
    auto anchor = add_character(at(8, 3), 1);
    auto stuck = add_character(at(-5, 3), 0);  // x - 1.0 < -5 < x + 1.0
    // Nothing stands in the way to the right yet, so overlapping the edge alone must not move the
    // character.
    level->handle_stuck_players_left_wall();
    EXPECT_EQ(stuck->LevelSpacePosition(), at(-5, 3));

    // A block from x -3.5 to -1, deep enough that there is no way round it. The character reaches
    // to x -4, so it has only 0.5 of room before it is stopped, and the same call now teleports it
    // to 8 - 3 = 5.
    add_zone(DecorZoneEnum::collision, {{-3.5, -10}, {-1, -10}, {-1, 10}, {-3.5, 10}});
    level->handle_stuck_players_left_wall();
    EXPECT_EQ(stuck->LevelSpacePosition(), anchor->LevelSpacePosition() - FixVec2(Fix::from_int(3), Fix()));
}

TEST_F(StuckPlayers, TheTutorialCounterAdvancesByMode)
{
    using Mode = OnboardingTutorialModeEnum;
    game::onboardingTutorialsEnabledHandler = [] { return true; };
    state->playerStateArray = Array<PlayerState_s>(1);
    struct Case {
        Mode mode;
        int32_t timer;
        int32_t pickups, stars;
        Mode expectMode;
        int32_t expectTimer;
    };
    // One pickup is too few to start the hints, two are enough. A timer of 2 drops to 1 and keeps
    // the mode; from 1 it reaches 0 and specialFirst moves on to special, which itself stays put
    // at 0. starMove counts down while the player has a star, and finishes at once, timer zeroed,
    // when there is none.
    const Case cases[] = {
        {Mode::none, 0, 1, 0, Mode::none, 0},
        {Mode::none, 0, 2, 0, Mode::pickup, 0},
        {Mode::specialFirst, 2, 0, 0, Mode::specialFirst, 1},
        {Mode::specialFirst, 1, 0, 0, Mode::special, 0},
        {Mode::special, 1, 0, 0, Mode::special, 0},
        {Mode::starMove, 5, 0, 1, Mode::starMove, 4},
        {Mode::starMove, 5, 0, 0, Mode::finished, 0},
        {Mode::starMove, 1, 0, 1, Mode::finished, 0},
    };
    for (const Case& c : cases) {
        state->onboardingTutorialMode = c.mode;
        state->onboardingTutorialTimer = c.timer;
        state->playerStateArray[0].starCount = c.stars;
        // Pickups left from the case before would otherwise count towards the two that start the
        // hints.
        level->pickupList.Clear();
        for (int32_t i = 0; i < c.pickups; ++i) level->pickupList.Add(std::make_shared<PickupInstance>());
        level->update_onboarding_tutorials();
        EXPECT_EQ(state->onboardingTutorialMode, c.expectMode) << static_cast<int>(c.mode) << " " << c.timer;
        EXPECT_EQ(state->onboardingTutorialTimer, c.expectTimer) << static_cast<int>(c.mode) << " " << c.timer;
    }
    // The last case ended in finished, so the none expected below can only come from the handler's
    // refusal.
    game::onboardingTutorialsEnabledHandler = [] { return false; };
    level->update_onboarding_tutorials();
    EXPECT_EQ(state->onboardingTutorialMode, Mode::none);
}

TEST_F(StuckPlayers, SpawnPositionsAreFreeOfCharactersAndDestroyables)
{
    auto someone = add_character(at(0, 0));
    // The two axes have separate limits: 1.4 across with 0.9 in depth is still inside, while 1.6
    // across alone or 1.1 in depth alone is outside.
    EXPECT_TRUE(level->is_in_spawn_radius(at(1.4, 0.9), *someone));
    EXPECT_FALSE(level->is_in_spawn_radius(at(1.6, 0), *someone));
    EXPECT_FALSE(level->is_in_spawn_radius(at(0, 1.1), *someone));
    add_object<DestroyableObjectInstance>(game::level_position_to_world_position(at(10, 0), Fix()));
    // A destroyable keeps a far smaller area to itself than a character: 0.04 off in depth is
    // refused, 0.06 is accepted.
    EXPECT_FALSE(level->spawn_pos_is_valid(at(10.05, 0.04)));
    EXPECT_TRUE(level->spawn_pos_is_valid(at(10.05, 0.06)));

    data->_aiPositionVecArray = Array<FixVec2>{at(0, 0), at(20, 0), at(10, 0), at(12, 0)};
    // Index 4 wraps round the four positions to 0, where someone stands. The nearest other is x
    // 10, held by the destroyable, so the search goes on to x 12.
    EXPECT_EQ(level->find_spawn_position(4), at(12, 0));  // 0 is taken: its nearest untried free one
    EXPECT_EQ(level->find_spawn_position(1), at(20, 0));
    add_character(at(20, 0));
    add_character(at(12, 0));
    // With x 20 and x 12 now occupied no position is free, and 5 wraps to 1, which is x 20.
    EXPECT_EQ(level->find_spawn_position(5), at(20, 0));  // all taken: the one the index names

    data->_aiPositionVecArray = Array<FixVec2>(0);
    // Created just before the call, so that the single line counted below is the one this search
    // logs for an empty position array.
    const LogLinesSince log;
    EXPECT_EQ(level->find_spawn_position(0), FixVec2());  // no camera: the zero point
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[DataError] [LevelState.find_spawn_position]"), std::string::npos);
}

}  // namespace
