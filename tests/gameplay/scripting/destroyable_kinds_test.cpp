// The destroyable kinds: spawners' destroyables (skipping those already
// standing when asked), one more at the running body, and the despawn of
// the destroyables of named spawners.

#include "core/utils_log.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "schema/destroyable_object_data.h"
#include "scripted_level.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// Checks the commands that spawn and despawn destroyables, by running them directly against a
// small level. SetUp registers one crate asset and puts two spawners and an empty timeline in one
// group. Commands run either from that timeline, which lets their references find the spawners, or
// from a body with no level object. The tests then read the level's physical object list, whose
// order they depend on when they index the results.
class DestroyableKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        auto crate = std::make_shared<DestroyableObjectData>();
        crate->willBlowStateTime = 40;
        put("Props/crate", crate);
        for (int32_t i = 0; i < 2; ++i) {
            spawners[i] = object<LevelObject::PhysicalObjectSpawner>(i);
            spawners[i]->objectDataRef.set_Path("Props/crate");
            // Spawner 0 sits at x = 0 and spawner 1 at x = 10, so a spawned crate's x tells which
            // spawner it came from.
            spawners[i]->position = FixVec2(Fix::from_int(10 * i), Fix::from_int(2));
        }
        // The timeline needs no keyframes: it serves as the level object from which references are
        // resolved, and sharing a group with the spawners lets the path "1" reach spawner 1.
        runner = timeline({});
        use_level({group("A", {runner, spawners[0], spawners[1]})});
    }

    // Filters the level's list by dynamic type and keeps its order. The raw pointers own nothing,
    // so they hold only as long as the level keeps the objects.
    std::vector<DestroyableObjectInstance*> destroyables() const
    {
        std::vector<DestroyableObjectInstance*> found;
        for (const auto& object : level->physicalObjectList)
            if (auto* d = dynamic_cast<DestroyableObjectInstance*>(object.get())) found.push_back(d);
        return found;
    }

    std::shared_ptr<LevelObject::PhysicalObjectSpawner> spawners[2];
    std::shared_ptr<LevelObject::Timeline> runner;
};

TEST_F(DestroyableKinds, SpawnersSpawnAtTheirHeightAndSpeedSkippingThoseStandingWhenAsked)
{
    FunctionData::spawn_destroyable spawn;
    spawn.spawnerRef.path = String("1");
    spawn.height = Fix::from_int(3);
    spawn.speed = FixVec3(Fix::One, Fix(), Fix());
    spawn.setWillBlow = true;
    FunctionContext_s byTimeline(std::static_pointer_cast<LevelObject>(runner));
    spawn.execute(byTimeline);
    FunctionData::spawn_destroyable both = spawn;  // a reference resolves once: a fresh command for another path
    both.skipExisting = true;
    // The copy was taken after a run, so its reference may already hold spawner 1. A fresh one
    // without a path resolves to both spawners of the timeline's group.
    both.spawnerRef = LevelObjectRef_s<LevelObject::PhysicalObjectSpawner>();
    both.execute(byTimeline);
    const auto spawned = destroyables();
    // The first run makes one crate and the second adds one for spawner 0, giving 2; without
    // skipExisting there would be 3.
    ASSERT_EQ(spawned.size(), 2u) << "the second run skips spawner 1, which has one";
    EXPECT_EQ(spawned[0]->spawnerId, 1);
    EXPECT_EQ(spawned[1]->spawnerId, 0);
    for (DestroyableObjectInstance* d : spawned) {
        EXPECT_EQ(d->sprite->position.y, Fix::from_int(3));
        EXPECT_EQ(d->speed, spawn.speed);
        EXPECT_EQ(d->willBlowTimer, 40);
    }
    EXPECT_EQ(spawned[0]->X(), Fix::from_int(10));
}

TEST_F(DestroyableKinds, OneMoreStandsAtTheBodyEvenWhereNoLevelObjectNamesSpawners)
{
    auto thrower = add_object<DestroyableObjectInstance>(FixVec3(Fix::from_int(5), Fix::One, Fix::from_int(-2)));
    thrower->change_direction(Fix::from_int(-1));
    FunctionData::spawn_destroyable spawn;
    spawn.destroyableData.set_Path("Props/crate");
    spawn.offset = FixVec3(Fix::from_int(2), Fix::One, Fix::One);
    spawn.speed = FixVec3(Fix::One, Fix(), Fix());
    // Starts before the command runs, so that lines logged by it would be seen.
    LogLinesSince log;
    FunctionContext_s byBody(thrower.get(), nullptr, nullptr);
    spawn.execute(byBody);
    const auto all = destroyables();
    ASSERT_EQ(all.size(), 2u) << "the spawners are skipped, the body's one comes";
    DestroyableObjectInstance& made = *all[1];
    // The offset's x is mirrored by the facing of -1 while y and z are added as they are: (5 - 2,
    // 1 + 1, -2 + 1) = (3, 2, -1).
    EXPECT_EQ(made.sprite->position, FixVec3(Fix::from_int(3), Fix::from_int(2), Fix::from_int(-1)));
    EXPECT_EQ(made.spawnerId, -1);
    EXPECT_EQ(made.speed, spawn.speed) << "the speed is not mirrored";
    EXPECT_EQ(made.willBlowTimer, 0);
    EXPECT_TRUE(log.lines().empty()) << "no level object is no fault here";
}

TEST_F(DestroyableKinds, OnlyTheDestroyablesOfNamedSpawnersDespawnAfterTheirAnimation)
{
    FunctionContext_s byTimeline(std::static_pointer_cast<LevelObject>(runner));
    FunctionData::spawn_destroyable spawn;
    spawn.execute(byTimeline);
    // Added after the spawners' two, so it comes third in the list and the indexes 0 and 1 below
    // stay those of the spawners.
    auto loose = add_object<DestroyableObjectInstance>();
    FunctionData::despawn_destroyable despawn;
    despawn.destroyableRef.path = String("0");
    despawn.execute(byTimeline);
    const auto all = destroyables();
    // Despawning marks the object and leaves it in the list until its animation is over, so three
    // are still there.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0]->despawnAfterAnim);
    EXPECT_EQ(all[0]->sprite->Mode, AnimatedSprite::AnimationMode::OneShot);
    EXPECT_FALSE(all[1]->despawnAfterAnim);
    EXPECT_FALSE(loose->despawnAfterAnim) << "no spawner, none of them";
}

}  // namespace
