// The move states: a standing move taking off, air moves landing (going on
// standing, starting a landing move, putting held characters down, on
// slippery ground), the hit-stop breaks of a player's standing move and
// what leaving a move state keeps.
#include "fighter_stage.h"

namespace {

// Supplies one fighter, c, and one standing move, kick, to the tests below. SetUp registers the
// animations before the move and spawns the fighter last, so both exist by the time it enters the
// level.
class MoveStates : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"Jump", 10}, {"Kick", 20}, {"Star", 10}, {"Special", 10}});
        kick = add_move("Kick", C::pressX);
        c = spawn();
    }

    // Kick started in the air at height 1.0, falling.
    void air_kick()
    {
        // The state is assigned, not reached through ChangeState, so a loop can call this again
        // whatever state the previous pass left. The same start_move from a standing state would
        // give a StandMove.
        c->state = CharacterState::create(K::Jump);
        c->sprite->position.y = Fix::from_int(1);
        c->state->start_move(kick);
        // A failed ASSERT leaves only this helper; the calling test goes on, with the fall speed
        // below unset.
        ASSERT_EQ(c->StateKind(), K::AirMove);
        // From height 1, a fall of 2 brings the fighter to the ground within a single update.
        c->speed.y = Fix::from_int(-2);
    }

    std::shared_ptr<Move> kick;
    std::shared_ptr<Character> c;
};

TEST_F(MoveStates, AStandingMoveGivenUpwardSpeedTakesOffBeforeItsNextFrameAndKeepsItsAnimation)
{
    c->state->start_move(kick);
    update(c);
    update(c);
    ASSERT_EQ(c->sprite->frame, Fix::from_int(2));
    // 0x2000 is 0.125 in 16.16 fixed point; this small rise is enough to turn the standing move
    // into an air move.
    c->speed.y = Fix(0x2000);
    update(c);
    EXPECT_EQ(c->StateKind(), K::AirMove);
    EXPECT_EQ(animation_of(*c), "Kick");
    EXPECT_EQ(c->sprite->frame, Fix::from_int(2));  // the move did not run this frame
    EXPECT_EQ(move_of(*c), "Kick");
}

TEST_F(MoveStates, AnAirMoveGoingOnUponLandingKeepsItsAnimationAndItsHits)
{
    kick->continueUponLanding = true;
    air_kick();
    // Set by hand so that a restart would show: a move begun again could not be at frame 7 after
    // one update. Unlike the take-off, the landing update also advances the move.
    c->sprite->frame = Fix::from_int(6);
    c->hitObjectUidList.Add(77);
    update(c);
    EXPECT_EQ(c->StateKind(), K::StandMove);
    EXPECT_EQ(animation_of(*c), "Kick");
    EXPECT_EQ(c->sprite->frame, Fix::from_int(7));
    EXPECT_EQ(c->hitObjectUidList.Count(), 1);
    EXPECT_EQ(move_of(*c), "Kick");
}

TEST_F(MoveStates, ALandingMoveStartsByNameAndAMissingOneLeavesTheCharacterStanding)
{
    add_move("Star", C::None);
    const struct {
        const char* landing;
        K state;
        const char* move;
    } cases[] = {{"", K::StandWalk, ""}, {"Nobody", K::StandWalk, ""}, {"Star", K::StandMove, "Star"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.landing);
        kick->moveNameToStartWhenLanding = k.landing;
        air_kick();
        update(c);
        EXPECT_EQ(c->StateKind(), k.state);
        EXPECT_EQ(move_of(*c), k.move);
        // Landing puts the fighter exactly on the ground in all three cases, rather than at the -1
        // the fall would reach.
        EXPECT_EQ(c->Y(), Fix());
    }
}

TEST_F(MoveStates, LandingWithTwoHeldCharactersPutsBothDown)
{
    air_kick();
    for (int32_t i = 0; i < 2; ++i) {
        // The held fighters start at height 1 too, so the final check fails if either of them is
        // left hanging.
        const auto held = spawn(-1, FixVec3(Fix(), Fix::from_int(1), Fix()));
        held->state = CharacterState::create(K::StandHit);
        c->grabbedCharacterUidList.Add(held->uid);
    }
    update(c);
    EXPECT_EQ(c->StateKind(), K::StandWalk);
    EXPECT_EQ(c->canNotGrabTimer, 20);
    for (const auto& other : level->characterList)
        EXPECT_EQ(other->Y(), Fix());
}

TEST_F(MoveStates, LandingOnSlipperyGroundKeepsTheHorizontalSpeedOnly)
{
    // The square covers -5 to 5 on both axes: x = 0 lies inside it and x = 20 outside.
    add_zone(DecorZoneEnum::slippery, {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}});
    for (const bool slippery : {false, true}) {
        air_kick();
        c->sprite->position.x = slippery ? Fix() : Fix::from_int(20);
        c->speed.x = Fix(0x1000);
        c->speed.z = Fix(0x1000);
        update(c);
        // Off the zone both components are cleared. On it x keeps its 0.0625, while z is cleared
        // just the same.
        EXPECT_EQ(c->speed.x, slippery ? Fix(0x1000) : Fix());
        EXPECT_EQ(c->speed.z, Fix());
    }
}

TEST_F(MoveStates, InHitStopAPlayersStarMoveStartsAtOnceAndAHeldForwardSpecialDoesNot)
{
    add_move("Star", C::starMove, StanceEnum::stand);
    auto special = add_move("Special", C::pressY, StanceEnum::stand);
    special->canBeLinkedAfterAnyHit = true;
    const struct {
        C button;
        M command;
        const char* move;
    } cases[] = {{C::starMove, M::none, "Star"}, {C::pressY, M::HoldForward, "Kick"}, {C::pressY, M::none, "Special"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.move);
        c->state = CharacterState::create(K::StandWalk);
        c->state->start_move(kick);
        c->controller->AttackButton = k.button;
        c->controller->Command = k.command;
        // Starting a move may replace c->state, so this copy keeps the state alive while its own
        // method is still running.
        const std::shared_ptr<CharacterState> current = c->state;
        current->freeze_update();
        EXPECT_EQ(move_of(*c), k.move);
    }
}

TEST_F(MoveStates, LeavingAnAirMoveForAJumpKeepsTheSpawnRendering)
{
    for (const K next : {K::Jump, K::StandWalk}) {
        air_kick();
        c->spawnRendering = Character::SpawnRenderingEnum::behindBackground;
        c->state->ChangeState(next);
        // Compares two truths: for Jump both sides are false, as the rendering is kept; for
        // StandWalk both are true, as it is reset to none.
        EXPECT_EQ(c->spawnRendering == Character::SpawnRenderingEnum::none, next != K::Jump);
        EXPECT_EQ(c->currentMoveId, -1);
    }
}

}  // namespace
