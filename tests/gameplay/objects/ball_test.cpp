// Balls: the push of a received hit (side, set or add, limits), the hit its
// momentum chooses, the memory of hit targets, the swing's wrap and freeze,
// and a ball that cannot swing.
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "object_stage.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

const FixVec3 fixture(Fix::from_int(4), Fix(), -Fix::from_int(3));

class Balls : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        // Hanging 3.0 below its fixture: hit and hurt boxes 1.0 wide and high at its foot.
        auto sprite = std::make_shared<AnimatedSpriteData>();
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->set_Name(String("Swing"));
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(4);
        AnimatedSpriteData::Box_s hitBox;
        hitBox.box = BoundingBox2d_s(-0.5f, -3.0f, 0.5f, -2.0f);
        hitBox.type = CollisionBoxEnum::hit;
        hitBox.duration = 4;
        AnimatedSpriteData::Box_s hurtBox = hitBox;
        hurtBox.type = CollisionBoxEnum::hurtOverride;
        animation->boxArray = Array<AnimatedSpriteData::Box_s>{hitBox, hurtBox};
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
        sprite->on_root_asset_modified(String("sprites/ball"));
        put("sprites/ball", sprite);
        data = std::make_shared<BallData>();
        data->sprite.set_Path("sprites/ball");
        data->fixtureHeight = Fix::from_int(3);
        put("balls/ball", data);
    }

    std::shared_ptr<BallInstance> spawn(Fix velocity = Fix())
    {
        return level->spawn_ball(AssetRef_s<BallData>(String("balls/ball")), fixture, velocity);
    }

    // A force entry whose hit carries `force` as its horizontal force, to tell entries apart.
    void add_force_hit(int32_t force)
    {
        auto entry = std::make_shared<BallData::ForceHit_s>();
        entry->force = force;
        entry->hit->horizontalForce = Fix::from_int(force);
        entry->hit->hitFreezeDuration = 0;
        const int32_t n = data->hitByForce.Length();
        Array<std::shared_ptr<BallData::ForceHit_s>> grown(n + 1);
        for (int32_t i = 0; i < n; ++i) grown[i] = data->hitByForce[i];
        grown[n] = entry;
        data->hitByForce = grown;
    }

    static std::shared_ptr<CharacterData::Hit> hit(Fix horizontal, Fix vertical = Fix())
    {
        auto h = std::make_shared<CharacterData::Hit>();
        h->damages = Fix();
        h->horizontalForce = horizontal;
        h->verticalForce = vertical;
        h->hitFreezeDuration = 0;
        return h;
    }

    std::shared_ptr<BallData> data;
};

TEST_F(Balls, AHitPushesTheSwingAwayFromTheAttackerSettingOrAddingWithinTheLimits)
{
    auto ball = spawn();
    auto right = add_character(at(2, 3));  // on the left, facing right
    ASSERT_EQ(ball->teamId, 99);

    // The faintest hit still shows.
    ball->receive_hit(right.get(), hit(Fix(1)), Vec3());
    EXPECT_EQ(ball->velocity, Fix(98));

    // A vertical force sets the speed: against the swing, it reverses it (1.0 / mass 100).
    ball->velocity = Fix(-3277);
    ball->receive_hit(right.get(), hit(Fix::One, Fix::One), Vec3());
    EXPECT_EQ(ball->velocity, Fix(655));

    // A thrown weapon always adds, times its multiplier.
    auto thrown = add_object<ThrownPickup>(FixVec3(Fix::from_int(2), Fix(), -Fix::from_int(3)));
    ball->receive_hit(thrown.get(), hit(Fix::from_int(3), Fix::from_int(3)), Vec3());
    EXPECT_EQ(ball->velocity, Fix(655 + 197));  // 3.0 / 100 x 0.1

    // Many strong hits in one frame stop at the ball's largest speed.
    for (int32_t i = 0; i < 10; ++i) ball->receive_hit(right.get(), hit(Fix::from_int(100)), Vec3());
    EXPECT_EQ(ball->velocity, data->maxVelocity);

    // Hit from the other side by a fighter facing left.
    right->set_Direction(Fix::from_int(-1));
    for (int32_t i = 0; i < 20; ++i) ball->receive_hit(right.get(), hit(Fix::from_int(100)), Vec3());
    EXPECT_EQ(ball->velocity, -data->maxVelocity);
}

TEST_F(Balls, ItsMomentumChoosesTheLastForceEntryItReaches)
{
    data->mass = Fix::from_int(4);
    add_force_hit(2);
    add_force_hit(5);
    struct Case {
        Fix velocity;
        size_t hits;
        Fix force;
    };
    // Momentum = |velocity| x mass.
    for (const Case& c : {Case{Fix(0x7FFF), 0, Fix()}, Case{Fix(0x8000), 1, Fix::from_int(2)},
                          Case{Fix(-0x13FFF), 1, Fix::from_int(2)}, Case{Fix(-0x14000), 1, Fix::from_int(5)}}) {
        auto ball = spawn(c.velocity);
        auto target = add_object<HitTarget>(fixture);
        ball->update_hits();
        ASSERT_EQ(target->forces.size(), c.hits) << c.velocity.Raw();
        if (c.hits) { EXPECT_EQ(target->forces[0], c.force); }
        level->physicalObjectList.Clear();
    }
}

TEST_F(Balls, AHitTargetWaitsItsTimeOrTheNextSwing)
{
    data->mass = Fix::from_int(4);
    add_force_hit(1);
    auto ball = spawn(Fix::One);
    auto target = add_object<HitTarget>(fixture);
    // Without a wait the same target is hit again the next frame.
    ball->update_hits();
    ball->update_hits();
    EXPECT_EQ(target->forces.size(), 2u);

    data->timeBetweenHits = 100;
    ball->update_hits();
    ball->update_hits();
    EXPECT_EQ(target->forces.size(), 3u);
    ASSERT_TRUE(ball->is_in_object_list(target->uid));

    // The pull back to rest reverses the swing: every target may be hit again.
    ball->velocity = Fix(100);
    ball->sprite->rotation = Fix::One;
    ball->update();
    EXPECT_LT(ball->velocity, Fix());
    EXPECT_FALSE(ball->is_in_object_list(target->uid));
}

TEST_F(Balls, TheAngleWrapsAtOnceAndAFreezeHoldsSwingAndMemory)
{
    auto ball = spawn(Fix(6554));
    ball->sprite->rotation = Fix(205887 - 100);
    ball->update();
    EXPECT_EQ(ball->sprite->rotation, Fix(205887 - 100 + 6554 - 411774));

    ball->hitFreezeTimer = Fix::from_int(2);
    ball->hitObjectList.Add(ProjectileInstance::UidTimer_s{7, 3});
    const Fix angle = ball->sprite->rotation;
    const Fix speed = ball->velocity;
    ball->update();
    ball->update_hits();
    EXPECT_EQ(ball->hitObjectList[0].timer, 3);
    // The last frozen frame: the swing holds, but the freeze ran out before the hit pass.
    ball->update();
    ball->update_hits();
    EXPECT_EQ(ball->sprite->rotation, angle);
    EXPECT_EQ(ball->velocity, speed);
    EXPECT_EQ(ball->hitObjectList[0].timer, 2);
    ball->update();
    EXPECT_NE(ball->sprite->rotation, angle);
}

TEST_F(Balls, NearRestTheDragActsTwice)
{
    add_force_hit(5);  // hits from 5 / 100 per frame
    auto ball = spawn(Fix(1000));
    ball->update();  // angle 1000, still slow and near rest: drag 0.9 x 0.9
    EXPECT_EQ(ball->velocity, Fix(1000) * data->drag * data->drag - Fix(1000) / data->mass);
    auto fast = spawn(Fix(4000));
    fast->update();
    EXPECT_EQ(fast->velocity, Fix(4000) * data->drag - Fix(4000) / data->mass);
}

TEST_F(Balls, ABallWithoutAPositiveMassNeverSwingsAndIsReportedOnce)
{
    data->mass = Fix();
    add_force_hit(0);
    auto ball = spawn(Fix(3000));
    auto right = add_character(at(2, 3));
    auto target = add_object<HitTarget>(fixture);
    const LogLinesSince log;
    for (int32_t i = 0; i < 3; ++i) {
        ball->receive_hit(right.get(), hit(Fix::from_int(10)), Vec3());
        ball->update();
        ball->update_hits();
    }
    EXPECT_EQ(ball->velocity, Fix());
    EXPECT_EQ(ball->sprite->rotation, Fix());
    EXPECT_TRUE(target->forces.empty());
    int32_t reported = 0;
    for (const std::string& line : log.lines()) reported += line.find("Ball without a positive mass") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

}  // namespace
