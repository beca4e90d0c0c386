// Destroyables: who may hit them, damage and its stages, the explosive
// countdown, the break with its fling, drop and one-time effects, the
// wreck's blink and removal, and the quake hop.
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "object_stage.h"
#include "schema/destroyable_object_data.h"
#include "support/recording_game_links.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Puts a crate of three life on the stage, its sprite holding an animation per damage stage, and a
// character with a hit to strike it. The crate data stays shared with the spawned object, so a
// test may change a rule before the spawn or after it.
class Destroyables : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        put_sprite("sprites/crate", {{"Idle", 4}, {"Damaged1", 4}, {"Damaged2", 4}, {"Damaged3", 4}, {"Destroyed", 3}});
        crate = std::make_shared<DestroyableObjectData>();
        crate->spriteRef.set_Path("sprites/crate");
        crate->maxLife = Fix::from_int(3);
        put("destroyables/crate", crate);
        put("pickups/apple", std::make_shared<PickupData>());
        hitter = add_character(FixVec2(2, 3), 0);
        hit = std::make_shared<CharacterData::Hit>();
        // Far more than the crate's three life, so breaking it in several hits can only come from
        // oneDamagePerHit.
        hit->damages = Fix::from_int(50);
    }

    std::shared_ptr<DestroyableObjectInstance> spawn(FixVec2 at = FixVec2(4, 3))
    {
        auto object = level->spawn_destroyable_object(AssetRef_s<DestroyableObjectData>(String("destroyables/crate")),
                                                      game::level_position_to_world_position(at, Fix()), -1);
        // Without this the crate refuses hits from characters;
        // BeforeItWasSeenOnlyThrownPickupsHitIt sets it back to false to show that.
        object->hasEnteredTheScreenOnce = true;
        return object;
    }

    // Calls receive_hit directly, without asking can_be_hit_by first, so the tests check that
    // answer on its own.
    void strike(DestroyableObjectInstance& object) { object.receive_hit(hitter.get(), hit, Vec3(4, 1, -3)); }

    std::shared_ptr<DestroyableObjectData> crate;
    std::shared_ptr<Character> hitter;
    std::shared_ptr<CharacterData::Hit> hit;
};

TEST_F(Destroyables, OneDamagePerHitBreaksAThreeLifeObjectInExactlyThreeHits)
{
    crate->oneDamagePerHit = true;
    auto object = spawn();
    strike(*object);
    strike(*object);
    EXPECT_EQ(object->life, Fix::One);
    EXPECT_NE(object->sprite->AnimationName().str(), "Destroyed");
    strike(*object);
    EXPECT_EQ(object->life, Fix());
    EXPECT_EQ(object->sprite->AnimationName().str(), "Destroyed");
    EXPECT_FALSE(object->can_be_hit_by(hitter.get(), *hit, 0));
}

TEST_F(Destroyables, TheDamageStageFollowsTheLifeLeft)
{
    auto object = spawn();
    // Fix keeps 16 fractional bits: 0x18000 is 1.5 and 58982 is about 0.9. Of a maximum of 3, the
    // lives left are thus two thirds, one half and three tenths.
    for (const auto& [life, stage] : {std::pair{Fix::from_int(2), "Damaged1"}, std::pair{Fix(0x18000), "Damaged2"},
                                      std::pair{Fix(58982), "Damaged3"}}) {
        object->life = life;
        object->update();
        EXPECT_EQ(object->sprite->AnimationName().str(), stage) << life.obsolete_float();
    }
    // Without a positive maximum there is no stage to divide the life into.
    crate->maxLife = Fix();
    object->life = Fix(-1);
    String name;
    EXPECT_FALSE(object->get_dedicated_damage_anim(name, String("Damaged1"), String("Damaged2"), String("Damaged3")));
}

TEST_F(Destroyables, BeforeItWasSeenOnlyThrownPickupsHitIt)
{
    auto object = spawn(FixVec2(40, 3));
    object->hasEnteredTheScreenOnce = false;
    ThrownPickup thrown;
    EXPECT_FALSE(object->can_be_hit_by(hitter.get(), *hit, 0));
    EXPECT_TRUE(object->can_be_hit_by(&thrown, *hit, 0));
    // The hit's own flag outranks the exception for thrown pickups, which has just let the same
    // hit through.
    hit->canHitDestroyables = false;
    EXPECT_FALSE(object->can_be_hit_by(&thrown, *hit, 0));
}

TEST_F(Destroyables, AnExplosiveBreaksOnTheSixtiethUpdateAfterTheHitAndFliesTowardMinusX)
{
    crate->willBlowStateTime = 60;
    auto object = spawn();
    object->pickupDataRef.set_Path("pickups/apple");
    hitter->set_Position(FixVec3(Fix::from_int(9), Fix(), -Fix::from_int(3)));  // right of it: no matter
    strike(*object);
    EXPECT_EQ(object->life, Fix::from_int(3));
    EXPECT_EQ(object->willBlowTimer, 60);
    strike(*object);
    EXPECT_EQ(object->willBlowTimer, 60);  // a further hit does not re-arm it
    // Runs 59 of the 60 updates. The crate must still be whole and its drop not yet laid, so a
    // break one update early fails here.
    for (int32_t i = 1; i < 60; ++i) object->update();
    EXPECT_GT(object->life, Fix());
    EXPECT_EQ(level->pickupList.Count(), 0);
    object->update();
    EXPECT_EQ(object->life, Fix());
    // 0x11EC is about 0.07 per update, and the 0x199A of the hop is about 0.1.
    EXPECT_EQ(object->speed.x, Fix(-0x11EC));
    EXPECT_EQ(object->speed.y, Fix(0x199A) - game::Gravity());  // the fling's hop starts in the same update
    EXPECT_EQ(level->pickupList.Count(), 1);
}

TEST_F(Destroyables, TheWreckBlinksWhenSlowAndGoesAtTheFirstSlowLandingAfterOneDestroyedFeedback)
{
    const RecordingGameLinks links;
    auto object = spawn();
    hitter->set_Position(FixVec3(Fix::from_int(2), Fix(), -Fix::from_int(3)));  // left of it: flung toward +x
    // The smallest positive life, 1/65536, so the next hit surely breaks it.
    object->life = Fix(1);
    strike(*object);
    EXPECT_EQ(object->speed.x, Fix(0x11EC));
    bool blinkedBeforeSlow = false;
    int32_t frames = 0;
    // The limit of 2000 ends the loop if the wreck is never removed. The local pointer keeps the
    // object readable after the level lets it go.
    while (level->physicalObjectList.Contains(object) && frames < 2000) {
        level->update_physical_objects_and_remove_destroyed();
        // 3277 is about 0.05; a single blinking frame at or above that speed is remembered for the
        // check after the loop.
        blinkedBeforeSlow = blinkedBeforeSlow || (object->sprite->isBlinking && math::abs(object->speed.x) >= Fix(3277));
        ++frames;
    }
    EXPECT_FALSE(level->physicalObjectList.Contains(object));
    EXPECT_FALSE(blinkedBeforeSlow);
    EXPECT_TRUE(object->sprite->isBlinking);
    EXPECT_LT(math::abs(object->speed.x), Fix(655));
    EXPECT_EQ(object->Y(), Fix());
    const auto& lines = RecordingGameLinks::lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "feedback Feedbacks/FxDestroyableDestroyed"), 1);
}

TEST_F(Destroyables, AQuakeHopsOnlyABouncingKind)
{
    auto object = spawn();
    // A copy taken before the hop draws the same number as the game's generator will. Another draw
    // ahead of it inside play_quake would make the two differ.
    RandomGenerator expected = *state->random;
    object->play_quake(Fix::from_int(2));
    EXPECT_EQ(object->speed.y, Fix::from_int(2) * expected.get_fix(Fix(9830), Fix(13107)));
    crate->destroyAnimation = DestroyAnimationEnum::stay;
    object->speed.y = Fix();
    object->play_quake(Fix::from_int(2));
    EXPECT_EQ(object->speed.y, Fix());
}

}  // namespace
