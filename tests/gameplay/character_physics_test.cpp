// The movement helpers the character states share: constant push and
// friction, air friction, jumps against and with a run, toxic slowdown,
// late recoveries and the head-on collision test.
#include "gameplay/characters/character.h"
#include "schema/character_data.h"
#include "support/running_level.h"

namespace {

using K = CharacterStateKind;

class CharacterPhysics : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        data = std::make_shared<CharacterData>();
        data->jumpHorizontalSpeed = Fix(0x2000);  // 0.125
        data->jumpVerticalSpeed = Fix(0x4000);    // 0.25
        put("Characters/hero", data);
        character = Character::spawn(AssetRef_s<CharacterData>(String("Characters/hero")), 0, FixVec3(), -1, 0,
                                     Fix::from_int(-1), nullptr);
        game::character = character;
    }
    CharacterState& state() { return *character->state; }

    std::shared_ptr<CharacterData> data;
    std::shared_ptr<Character> character;
};

TEST_F(CharacterPhysics, TheLevelsConstantForcePushesOnlyWhenSet)
{
    character->speed.x = Fix::from_int(1);
    CharacterState::apply_ground_friction_and_more();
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
    root->gameplay->airKoDecelerationX = Fix(0x8000);
    CharacterState::apply_air_friction();
    EXPECT_EQ(character->speed.x, Fix(0x8000));
}

TEST_F(CharacterPhysics, AJumpKeepsAFasterRunInItsDirectionAndTakesItsOwnSpeedAgainstIt)
{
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
    character->toxicSlowdownTimer = 10;
    character->toxicSlowdownAmount = Fix::from_int(1);
    character->controller->JumpDirection = 1.0f;
    state().do_jump(Fix::from_int(1));
    EXPECT_EQ(character->speed.x, Fix(0x1000));
    EXPECT_EQ(character->speed.y, Fix(0x2000));
}

TEST_F(CharacterPhysics, LateRecoveriesNeedTechAndEnoughTimeKnockedOut)
{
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
    EXPECT_FALSE(knocked_out(60, true, -1));
    EXPECT_TRUE(knocked_out(61, true, -1));
    EXPECT_EQ(character->StateKind(), K::Jump);
    EXPECT_TRUE(character->hasJustRecovered);
    EXPECT_EQ(character->jumpCount, 0);
    EXPECT_FALSE(knocked_out(0, false, 13));
    EXPECT_TRUE(knocked_out(0, false, 14));  // counted up to 15
}

TEST_F(CharacterPhysics, OnlyAContactMoreHeadOnThanNinetyPercentBlocks)
{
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
