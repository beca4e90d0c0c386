// The movement helpers the character states share: constant push and
// friction, air friction, jumps against and with a run, toxic slowdown,
// late recoveries, the head-on collision test and falling into holes.
#include "gameplay/characters/character.h"
#include "gameplay/game_state.h"
#include "schema/character_data.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "support/running_level.h"

namespace {

using K = CharacterStateKind;

// Spawns one player character at the origin and makes it the current one. The static helpers of
// CharacterState take no character argument and work on game::character, so tests set fields on
// `character` and then call them directly.
class CharacterPhysics : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        data = std::make_shared<CharacterData>();
        data->jumpHorizontalSpeed = Fix(0x2000);  // 0.125
        data->jumpVerticalSpeed = Fix(0x4000);    // 0.25
        // Registered before the spawn, which refers to the definition by this path.
        put("Characters/hero", data);
        character = Character::spawn(AssetRef_s<CharacterData>(String("Characters/hero")), 0, FixVec3(), -1, 0,
                                     Fix::from_int(-1), nullptr);
        game::character = character;
    }
    // Looks the state up on each call, because jumps and recoveries replace the object; a kept
    // reference would dangle. The name hides the level's own `state`, which is why the code
    // further down writes RunningLevel::state.
    CharacterState& state() { return *character->state; }

    std::shared_ptr<CharacterData> data;
    std::shared_ptr<Character> character;
};

TEST_F(CharacterPhysics, TheLevelsConstantForcePushesOnlyWhenSet)
{
    character->speed.x = Fix::from_int(1);
    CharacterState::apply_ground_friction_and_more();
    // A speed of 1 does not move the character here: this helper changes X only through the
    // level's force, which acts on the position directly.
    EXPECT_EQ(character->X(), Fix());
    level->constantForce = Fix::from_int(2);
    CharacterState::apply_ground_friction_and_more();
    EXPECT_EQ(character->X(), Fix::from_int(2) * root->gameplay->constantForceGroundSpeed);
    CharacterState::apply_gravity_and_more();
    EXPECT_EQ(character->speed.y, -root->gameplay->gravity);
}

TEST_F(CharacterPhysics, AirFrictionActsOnlyWithAKnockOutDeceleration)
{
    character->speed.x = Fix::from_int(1);
    CharacterState::apply_air_friction();
    EXPECT_EQ(character->speed.x, Fix::from_int(1));
    // 0x8000 is 0.5, so one call takes the speed from 1 to 0.5. The call before it, with the
    // tuning untouched, changed nothing.
    root->gameplay->airKoDecelerationX = Fix(0x8000);
    CharacterState::apply_air_friction();
    EXPECT_EQ(character->speed.x, Fix(0x8000));
}

TEST_F(CharacterPhysics, AJumpKeepsAFasterRunInItsDirectionAndTakesItsOwnSpeedAgainstIt)
{
    // Along the run the larger of the two speeds wins and they are never added. Against it the run
    // is dropped entirely: 0x3000 with a jump to the left gives -0x2000, not a difference of the
    // two.
    const struct {
        float direction;
        Fix run;
        Fix expected;
    } cases[] = {{1.0f, Fix(0x3000), Fix(0x3000)},    // faster run ahead: kept
                 {1.0f, Fix(0x1000), Fix(0x2000)},    // slower run: the jump's speed
                 {-1.0f, Fix(0x3000), Fix(-0x2000)},  // against the run
                 {0.0f, Fix(), Fix()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // The previous case ended in Jump, so each one starts again from StandWalk.
        character->state = CharacterState::create(K::StandWalk);
        character->speed.x = c.run;
        character->controller->JumpDirection = c.direction;
        state().do_jump(Fix::from_int(1));
        EXPECT_EQ(character->speed.x, c.expected);
        EXPECT_EQ(character->speed.y, Fix(0x4000));
        EXPECT_EQ(character->StateKind(), K::Jump);
    }
}

TEST_F(CharacterPhysics, AToxicSlowdownOfOneHalvesBothJumpSpeeds)
{
    // The timer makes the slowdown active and the amount sets its strength: 0x2000 becomes 0x1000
    // across and 0x4000 becomes 0x2000 upwards.
    character->toxicSlowdownTimer = 10;
    character->toxicSlowdownAmount = Fix::from_int(1);
    character->controller->JumpDirection = 1.0f;
    state().do_jump(Fix::from_int(1));
    EXPECT_EQ(character->speed.x, Fix(0x1000));
    EXPECT_EQ(character->speed.y, Fix(0x2000));
}

TEST_F(CharacterPhysics, LateRecoveriesNeedTechAndEnoughTimeKnockedOut)
{
    // Puts the character back into AirHit with life left before each attempt, since a successful
    // recovery ends in Jump. An autoTimer of -1 keeps the automatic recovery out of the cases that
    // test the button.
    const auto knocked_out = [&](int32_t airTimer, bool recover, int32_t autoTimer) {
        character->state = CharacterState::create(K::AirHit);
        character->life = Fix::from_int(10);
        character->AirRecoverTimer = airTimer;
        character->controller->Recover = recover;
        character->autoAirRecoverTimer = autoTimer;
        return state().handleRecover();
    };
    EXPECT_FALSE(knocked_out(200, true, 20));
    EXPECT_EQ(character->autoAirRecoverTimer, 20);  // without tech it does not run
    root->gameplay->tech = true;
    // The limit is strict: 60 is still too early and 61 is enough.
    EXPECT_FALSE(knocked_out(60, true, -1));
    EXPECT_TRUE(knocked_out(61, true, -1));
    EXPECT_EQ(character->StateKind(), K::Jump);
    EXPECT_TRUE(character->hasJustRecovered);
    EXPECT_EQ(character->jumpCount, 0);
    // The automatic path needs neither the button nor time in the air. One call raises 13 to 14,
    // which is short of 15, while 14 reaches it.
    EXPECT_FALSE(knocked_out(0, false, 13));
    EXPECT_TRUE(knocked_out(0, false, 14));  // counted up to 15
}

TEST_F(CharacterPhysics, OnlyAContactMoreHeadOnThanNinetyPercentBlocks)
{
    // Having gone from x -1 to 0, the character moves along +x, so the dot product is simply the x
    // of the contact normal. Raw -58982 does not block and -58983, one step further, does.
    character->previousPosition = FixVec3(Fix::from_int(-1), Fix(), Fix());
    EXPECT_FALSE(CharacterState::is_blocked_by_collision());
    ContactPoint_s contact;
    contact.normal = FixVec2(Fix(-58982), Fix());  // dot exactly -0.9
    character->lastFrameCollisionList.Add(contact);
    EXPECT_FALSE(CharacterState::is_blocked_by_collision());
    character->lastFrameCollisionList[0].normal = FixVec2(Fix(-58983), Fix());
    EXPECT_TRUE(CharacterState::is_blocked_by_collision());
}

}  // namespace

// A hole on the level's decor, x 10 to 12 over the depths -1 to 1.
class CharacterInAHole : public CharacterPhysics {
protected:
    void SetUp() override
    {
        // Must come first: it creates the definition, the character and the level that the rest of
        // this method changes.
        CharacterPhysics::SetUp();
        auto decor = std::make_shared<DecorData>();
        auto hole = std::make_shared<DecorObject::Zone>();
        hole->type = DecorZoneEnum::hole;
        hole->zone = Zone_s{Array<FixVec2>{FixVec2(Fix::from_int(10), Fix::from_int(-1)), FixVec2(Fix::from_int(12), Fix::from_int(-1)),
                                           FixVec2(Fix::from_int(12), Fix::from_int(1)), FixVec2(Fix::from_int(10), Fix::from_int(1))}};
        decor->objectArray = Array<std::shared_ptr<DecorObject>>{hole};
        decor->hitGroundAfterFallInHoleFeedbackActive = false;
        decor->on_root_asset_modified("decors/hole");
        auto levelData = std::make_shared<LevelData>();
        levelData->decorDataRef.set_Path("decors/hole");
        put("decors/hole", decor);
        put("levels/hole", levelData);
        level->levelDataRef.set_Path("levels/hole");
        // Two entries, because the fall of an enemy is scored to player 1 while the character
        // itself uses entry 0.
        RunningLevel::state->playerStateArray = Array<PlayerState_s>(2);
        RunningLevel::state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(2);
        // The second coordinate is depth with its sign reversed: this 2 comes back as z -2 when
        // the player is returned.
        RunningLevel::state->internalPlayerStateArray[0].lastPosition = FixVec2(Fix::from_int(3), Fix::from_int(2));
        data->dieFeedbackRef = AssetRef_s<FeedbackData>();
        // In the middle of the hole and at ground height, so the first call to fall() already
        // catches the character.
        character->init_position(FixVec3(Fix::from_int(11), Fix(), Fix()));
    }
    // Stands for one frame of the fall. The result is true while the hole has hold of the
    // character, including the frame that puts it back.
    bool fall() { return character->state->handle_underground_spawning_y(); }
};

TEST_F(CharacterInAHole, APlayerFallsHurtOnceBelowFifteenAndComesBackAtItsLastSafePointSixtyFramesLater)
{
    const Fix full = character->life;
    ASSERT_TRUE(fall());
    EXPECT_EQ(character->undergroundMode, Character::UndergroundModeEnum::falling);
    EXPECT_EQ(character->life, full) << "a player loses nothing on entering";
    character->sprite->position.y = Fix::from_int(-15);
    character->speed.x = Fix::from_int(1);
    EXPECT_TRUE(fall());
    EXPECT_EQ(character->speed.x, Fix::from_int(1) - Fix(1311)) << "the slide damps while it falls";
    EXPECT_EQ(character->life, full) << "still falling at -15.0";
    EXPECT_EQ(character->respawnAfterFallInHoleTimer, 0);

    // One raw step below -15 is what triggers the damage and starts the 60 frame wait; exactly -15
    // did neither.
    character->sprite->position.y = Fix::from_int(-15) - Fix(1);
    const Fix damage = root->gameplay->playersFallDamage * character->get_player_damage_taken_multiplier(false);
    EXPECT_TRUE(fall());
    EXPECT_EQ(character->life, full - damage);
    EXPECT_EQ(character->respawnAfterFallInHoleTimer, 60);
    // These 59 calls bring the wait from 60 down to 1 and the next one ends it. The character
    // stays below -15 throughout, so the unchanged life shows that the damage is not repeated.
    for (int32_t frame = 1; frame < 60; ++frame) ASSERT_TRUE(fall());
    EXPECT_EQ(character->life, full - damage) << "hurt once";
    EXPECT_EQ(character->undergroundMode, Character::UndergroundModeEnum::falling);
    EXPECT_TRUE(fall());
    EXPECT_EQ(character->undergroundMode, Character::UndergroundModeEnum::none);
    EXPECT_EQ(character->Position(), FixVec3(Fix::from_int(3), Fix::from_int(4), Fix::from_int(-2)))
        << "back over the last safe point, dropped from 4.0";
    EXPECT_EQ(character->StateKind(), K::Jump);
    // The player is now at x 3 while the hole begins at 10, and it is above the ground as well.
    EXPECT_FALSE(fall()) << "out of the hole's reach";
}

TEST_F(CharacterInAHole, AnEnemyLosesItsLifeToThePlayerWhoHitItLastAndIsGoneBelowFifteen)
{
    // Without a player id the character follows the enemy's rule: all its life goes on entering,
    // not after the fall, and there is no return.
    character->playerId = -1;
    character->teamId = 1;
    character->life = Fix(0x288000);  // 40.5: scores its whole part
    character->playerIdThatHitMeLast = 1;
    ASSERT_TRUE(fall());
    EXPECT_EQ(character->life, Fix());
    EXPECT_EQ(RunningLevel::state->playerStateArray[1].score, 40);
    EXPECT_FALSE(PhysicalObjectBase::contextIsDestroyed);
    character->sprite->position.y = Fix::from_int(-16);
    EXPECT_TRUE(fall());
    EXPECT_TRUE(PhysicalObjectBase::contextIsDestroyed);
    // The flag is static and outlives the test, so it is cleared here to keep a later test from
    // starting with a destroyed object.
    PhysicalObjectBase::contextIsDestroyed = false;
}

TEST_F(CharacterInAHole, AHoleOutOfReachOrAboveTheGroundSwallowsNothing)
{
    // The smallest possible height, 1/65536, over the middle of the hole is enough to stay out.
    character->sprite->position.y = Fix(1);
    EXPECT_FALSE(fall()) << "above the ground";
    // This also puts the height back to 0, so the only thing left to refuse the fall is standing
    // one unit short of the hole's edge.
    character->init_position(FixVec3(Fix::from_int(9), Fix(), Fix()));
    EXPECT_FALSE(fall()) << "beside the hole";
    EXPECT_EQ(character->undergroundMode, Character::UndergroundModeEnum::none);
}
