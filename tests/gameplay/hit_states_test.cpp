// The hit, ground and death states: the standing stun's length, the
// guard-break reaction's own clock, the bounces and slam of a knocked-down
// body and its invincibility while it lies, a long juggle's dead landing,
// the scripted extra time on the ground, and the disappearing body.
#include "fighter_stage.h"

#include "gameplay/game.h"

namespace {

// One enemy fighter is placed in a hit, ground or death state and updated frame by frame. States
// are reached by enter, which makes a real transition, or by falling, which sets up a body about
// to land. Most tests then count updates, so the animation lengths given in SetUp are part of the
// expected numbers.
class HitStates : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"StandHitHigh", 30}, {"Brenvik", 30}, {"AirHit", 20},
                    {"HitGround", 20}, {"StandUp", 12}});
        data->maxLife = Fix::from_int(100);
        c = spawn(-1);
    }

    void enter(CharacterStateKind kind)
    {
        // The transition works on the current character, so the global is set before the change.
        game::character = c;
        c->state->ChangeState(kind);
    }

    // Updates until the state is no longer `kind` (at most `limit` times); the number of updates.
    int32_t updates_while(CharacterStateKind kind, int32_t limit = 1000)
    {
        // The limit turns a state that never ends into a wrong count instead of a hang.
        int32_t n = 0;
        while (c->StateKind() == kind && n < limit) {
            update(c);
            ++n;
        }
        return n;
    }

    // A falling body just above the floor, in the air.
    void falling(int32_t bounces, int32_t slams)
    {
        game::character = c;
        c->state = CharacterState::create(K::AirHit);
        // Raw 100 is about 0.0015 of a unit and raw -0x8000 is half a unit downward, so the very
        // next update reaches the floor.
        c->sprite->position.y = Fix(100);
        c->speed.y = Fix(-0x8000);
        c->bounceCounter = bounces;
        c->slamCounter = slams;
    }

    std::shared_ptr<Character> c;
};

TEST_F(HitStates, AStandingStunOfThirtyFramesReturnsControlOnTheThirtyFirstUpdate)
{
    c->sprite->play_animation(String("StandHitHigh"), -1, AnimatedSprite::AnimationMode::OneShot, true, false, Fix());
    enter(K::StandHit);
    // Set after entering, so the 30 frames are counted from the state's first update; the timer
    // runs out over 30 updates and control returns on the next one.
    c->hitStunTimer = 30;
    EXPECT_EQ(updates_while(K::StandHit), 31);
    EXPECT_EQ(c->StateKind(), K::StandWalk);
    EXPECT_EQ(c->TakenHitCounter, 0) << "control back resets the counters";
}

// The animation being played tells the two reactions apart. Two updates in StandHitHigh add 2 to
// the accumulated time, while two in Brenvik add nothing, which also leaves the clock at zero for
// the second round.
TEST_F(HitStates, TheGuardBreakReactionDoesNotCountTowardTheInfiniteComboClock)
{
    for (const char* name : {"Brenvik", "StandHitHigh"}) {
        SCOPED_TRACE(name);
        c->sprite->play_animation(String(name), -1, AnimatedSprite::AnimationMode::OneShot, true, false, Fix());
        enter(K::StandHit);
        c->hitStunTimer = 10;
        update(c);
        update(c);
        EXPECT_EQ(c->AccumulatedHitStunTime(), std::string(name) == "Brenvik" ? 0 : 2);
    }
}

// The slam uses up one of the two bounces. Landing one slams and rises, landing two bounces and
// rises small, landing three stays down. Invincibility is absent during the slam and present from
// the second landing on.
TEST_F(HitStates, TwoBouncesAndASlamSlamFirstThenBounceThenLieInvincible)
{
    falling(2, 1);
    update(c);
    ASSERT_EQ(c->StateKind(), K::OnGround);
    // The cast is valid only because the state's kind has just been asserted.
    const auto* ground = static_cast<const OnGround*>(c->state.get());
    EXPECT_TRUE(ground->isSlamming);
    EXPECT_NE(c->invincibleTimer, 9999) << "a slammed body is vulnerable";
    EXPECT_EQ(updates_while(K::OnGround), 7);
    ASSERT_EQ(c->StateKind(), K::AirHit);
    EXPECT_FALSE(static_cast<const AirHit*>(c->state.get())->isSmallBounce);
    // The rebound is cut short by putting the body back just above the floor and sending it down,
    // so the next update lands it.
    c->sprite->position.y = Fix(100);
    c->speed.y = Fix(-0x8000);
    update(c);
    ASSERT_EQ(c->StateKind(), K::OnGround);
    // Each transition replaces the state object, so the pointer has to be fetched again.
    ground = static_cast<const OnGround*>(c->state.get());
    EXPECT_TRUE(ground->isBouncing);
    EXPECT_FALSE(ground->isSlamming);
    EXPECT_EQ(c->invincibleTimer, 9999);
    EXPECT_EQ(updates_while(K::OnGround), 7);
    ASSERT_EQ(c->StateKind(), K::AirHit);
    EXPECT_TRUE(static_cast<const AirHit*>(c->state.get())->isSmallBounce);
    c->sprite->position.y = Fix(100);
    c->speed.y = Fix(-0x8000);
    update(c);
    ASSERT_EQ(c->StateKind(), K::OnGround);
    EXPECT_FALSE(static_cast<const OnGround*>(c->state.get())->isBouncing);
    EXPECT_EQ(c->invincibleTimer, 9999);
}

TEST_F(HitStates, ABodyJuggledForLongDoesNotBounceUpWhenItLands)
{
    // The limit is inclusive: 180 frames in the air still bounce, 181 do not.
    for (const int32_t juggled : {180, 181}) {
        SCOPED_TRACE(juggled);
        falling(1, 0);
        c->TimeHitInAirSinceRelaunch = juggled;
        // Without this the landing update could add one to the count and push 180 over the limit.
        c->doNotIncreaseTimeHitInAirSinceRelaunch = true;
        update(c);
        ASSERT_EQ(c->StateKind(), K::OnGround);
        if (juggled > 180) EXPECT_EQ(c->speed.y, Fix());
        else EXPECT_GT(c->speed.y, Fix());
    }
}

TEST_F(HitStates, AScriptedStayOnTheGroundKeepsTheBodyDownThatManyFinishedUpdates)
{
    // Index 0 holds the plain stay and index 1 the one with 60 extra; comparing them cancels out
    // the ordinary time on the ground.
    int32_t lying[2] = {};
    for (const int32_t extra : {0, 60}) {
        falling(0, 0);
        update(c);
        ASSERT_EQ(c->StateKind(), K::OnGround);
        // The extra time belongs to the OnGround state, so it can be given only once the body has
        // landed.
        static_cast<OnGround*>(c->state.get())->set_on_ground(extra);
        int32_t n = 0;
        // The count stops when the StandUp animation begins, not when the state changes.
        while (c->sprite->AnimationName().view_or_empty() != "StandUp" && n < 1000) {
            update(c);
            ++n;
        }
        lying[extra ? 1 : 0] = n;
    }
    EXPECT_EQ(lying[1] - lying[0], 60);
}

TEST_F(HitStates, ADeadBodyDisappearsAndIsRemovedOnTheThirtyFirstUpdate)
{
    enter(K::Disapear);
    // The flag is static: left set from elsewhere, it would end the loop at zero updates. It is
    // cleared again afterwards so that later tests do not see it.
    PhysicalObjectBase::contextIsDestroyed = false;
    int32_t n = 0;
    while (!PhysicalObjectBase::contextIsDestroyed && n < 100) {
        update(c);
        ++n;
    }
    PhysicalObjectBase::contextIsDestroyed = false;
    EXPECT_EQ(n, 31);
    EXPECT_TRUE(c->sprite->isBlinking);
}

TEST_F(HitStates, AKillingBlowOnTheFloorKnocksTheBodyDownAndItDisappears)
{
    falling(0, 0);
    // Life is gone before the landing, so after the 20 updates of HitGround the body goes to
    // Disapear instead of standing up.
    c->life = Fix();
    update(c);
    ASSERT_EQ(c->StateKind(), K::OnGround);
    EXPECT_EQ(updates_while(K::OnGround), 20) << "the length of its HitGround";
    EXPECT_EQ(c->StateKind(), K::Disapear);
}

}  // namespace

namespace {

TEST_F(HitStates, BadDataNeitherHangsTheFlightForecastNorBouncesABodyForever)
{
    // Without gravity the forecast of the flight would never see the body land.
    root->gameplay->gravity = Fix();
    game::character = c;
    c->speed.y = Fix(0x4000);
    // Entering AirHit makes the forecast, so the call returning at all is half of the test.
    c->state->ChangeState(K::AirHit);
    EXPECT_EQ(c->StateKind(), K::AirHit);
    // A hit that asks for a billion bounces gets a hundred.
    auto hit = std::make_shared<CharacterData::Hit>();
    hit->bounceCount = 1 << 30;
    hit->bodyHitCount = -5;
    // The next call takes no arguments; it reads the hit from the context and acts on the current
    // character set above.
    CharacterState::contextHitData = hit;
    CharacterState::apply_bounce_freeze_body_hit_touch_ground_hit_wall_bounce_gravity_multiplier();
    // The context is shared, so the made-up hit is dropped before another test can pick it up.
    CharacterState::contextHitData = nullptr;
    EXPECT_EQ(c->bounceCounter, 100);
    // A negative count is raised to zero.
    EXPECT_EQ(c->bodyHitCounter, 0);
}

}  // namespace
