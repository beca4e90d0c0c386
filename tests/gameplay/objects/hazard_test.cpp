// Hazards: hit windows and their memory, continuous hits, the zone test and
// its edge entry, the automatic cycle under a cooldown, conveyors, and the
// missing-sprite error.
#include "gameplay/objects/hazard_instance.h"
#include "object_stage.h"
#include "schema/level_data.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps one hazard asset, trap, whose fields each test fills before spawning it at (4, 0, -3). The
// setup names a sprite path but puts no sprite there, so a test that needs one calls put_sprite
// first.
class Hazards : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        trap = std::make_shared<HazardData>();
        trap->spriteRef.set_Path("sprites/trap");
        put("hazards/trap", trap);
    }

    // An animation entry of the cycle with one hit per window.
    HazardData::AnimationData_s entry(const char* name, int32_t windows, bool loop = false)
    {
        HazardData::AnimationData_s data;
        data.set_Name(String(name));
        data.loop = loop;
        // One slot per hit window of the animation. The loop gives each slot a hit of its own, so
        // changing one leaves the others alone.
        data.hitArray = Array<std::shared_ptr<CharacterData::Hit>>(windows);
        for (auto& hit : data.hitArray) hit = std::make_shared<CharacterData::Hit>();
        return data;
    }

    // spawnerId is an index into the level data's _hazardSpawnerArray; -1 leaves the hazard
    // without a spawner.
    std::shared_ptr<HazardInstance> spawn(int32_t spawnerId = -1)
    {
        return level->spawn_hazard(AssetRef_s<HazardData>(String("hazards/trap")), FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)),
                                   spawnerId, -1);
    }

    // The level's two object passes, as the frame runs them.
    void frame()
    {
        // Updating comes before hitting, so the second pass tests the animation frames this one
        // has just set.
        level->update_physical_objects_and_remove_destroyed();
        level->update_physical_objects_hits();
    }

    std::shared_ptr<HazardData> trap;
};

TEST_F(Hazards, AWindowHitsOnceAndWindowsWithoutAGapCountAsOne)
{
    // The windows cover frames 5-14, 15-19 and 25-34. The second starts where the first ends, so
    // it brings no new hit; after the gap at 20-24 the third hits again.
    put_sprite("sprites/trap", {{"Idle", 40, {{5, 10}, {15, 5}, {25, 10}}}});
    trap->animationHitArray = Array<HazardData::AnimationData_s>{entry("Idle", 3, true)};
    auto hazard = spawn();
    auto target = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    for (int32_t i = 0; i < 40; ++i) frame();
    EXPECT_EQ(target->forces.size(), 2u);  // frames 5-19 as one window, then 25-34
}

TEST_F(Hazards, AnEdgeEntryTurnsTheForceForThatDeliveryOnly)
{
    put_sprite("sprites/trap", {{"Idle", 4, {{0, 4}}}});
    trap->useZoneForHit = true;
    // Relative to the hazard at x = 4, so the zone spans x from 4 to 6 in the world.
    trap->zone = Zone_s(Array<FixVec2>{FixVec2(0, -1), FixVec2(0, 1), FixVec2(2, 1), FixVec2(2, -1)});
    trap->animationHitArray = Array<HazardData::AnimationData_s>{entry("Idle", 1, true)};
    const std::shared_ptr<CharacterData::Hit>& hit = trap->animationHitArray[0].hitArray[0];
    hit->horizontalForce = Fix::from_int(3);
    hit->exteriorHorizontalForce = true;
    auto hazard = spawn();
    // Radius 1.0: inside with its left side, then only with its centre or right side.
    auto inside = add_object<HitTarget>(FixVec3(Fix::from_int(6), Fix(), -Fix::from_int(3)));
    // 0x48000 is 4.5: its left side, at 3.5, lies outside the zone while its centre is inside.
    // That makes it an edge entry and turns the force from 3 to -3.
    auto edge = add_object<HitTarget>(FixVec3(Fix(0x48000), Fix(), -Fix::from_int(3)));
    auto jumper = add_object<HitTarget>(FixVec3(Fix::from_int(5), Fix::One, -Fix::from_int(3)));
    frame();
    ASSERT_EQ(inside->forces.size(), 1u);
    EXPECT_EQ(inside->forces[0], Fix::from_int(3));
    ASSERT_EQ(edge->forces.size(), 1u);
    EXPECT_EQ(edge->forces[0], Fix::from_int(-3));
    EXPECT_TRUE(jumper->forces.empty());
    EXPECT_EQ(hit->horizontalForce, Fix::from_int(3));  // the asset's hit is never written
    EXPECT_TRUE(hit->exteriorHorizontalForce);
}

TEST_F(Hazards, TheCycleStartsOnItsPhaseEveryPeriodAndSkipsStartsUnderCooldown)
{
    put_sprite("sprites/trap", {{"Idle", 2}, {"Slam", 20, {{0, 1}}}});
    trap->animationHitArray = Array<HazardData::AnimationData_s>{entry("Slam", 1)};
    // Ten updates longer than the cycle of 120, so the cooldown of a hit reaches past the next
    // start but not the one after it.
    trap->hitCooldownTime = 130;
    auto spawner = std::make_shared<LevelObject::HazardSpawner>();
    spawner->cycleDuration = 120;
    spawner->cyclePhase = 30;
    data->_hazardSpawnerArray = Array<std::shared_ptr<LevelObject::HazardSpawner>>{spawner};
    auto hazard = spawn(0);
    std::vector<uint32_t> starts;
    for (int32_t i = 0; i < 400; ++i) {
        // Read before update, which advances it, so the list holds the value on which the start
        // was decided.
        const uint32_t timer = hazard->timer;
        // Only the hazard is updated here, without the hits pass, so no cooldown begins and each
        // period has its start: 30 + 3 * 120 = 390.
        hazard->update();
        if (hazard->sprite->AnimationName().str() == "Slam" && hazard->sprite->frame == Fix()) starts.push_back(timer);
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{30, 150, 270, 390}));

    // A hit sets the cooldown: the start one period later is skipped.
    auto target = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    level->physicalObjectList.Clear();
    level->physicalObjectList.Add(hazard);
    level->physicalObjectList.Add(target);
    hazard->timer = 0;
    hazard->cooldownTimer = 0;
    starts.clear();
    for (int32_t i = 0; i < 400; ++i) {
        const uint32_t timer = hazard->timer;
        frame();
        if (hazard->sprite->AnimationName().str() == "Slam" && hazard->sprite->frame == Fix()) starts.push_back(timer);
    }
    // The hit at 30 blocks the start at 150, only 120 later. At 270 the 130 have run out, and the
    // hit made then blocks 390.
    EXPECT_EQ(starts, (std::vector<uint32_t>{30, 270}));
}

TEST_F(Hazards, ConveyorsAddTheirSpeedsOnTheGroundAndAFlippedOneMirrors)
{
    put_sprite("sprites/trap", {{"Idle", 2}});
    trap->animationHitArray = Array<HazardData::AnimationData_s>{entry("Idle", 0, true)};
    // About 0.1 per call. The other hazard carries the opposite speed in the same place, so both
    // together cancel.
    trap->animationHitArray[0].conveyorSpeedX = Fix(6554);
    trap->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(0, -1), FixVec2(0, 1), FixVec2(3, 1), FixVec2(3, -1)});
    auto forward = spawn();
    auto backward = std::make_shared<HazardData>();
    backward->spriteRef.set_Path("sprites/trap");
    backward->conveyorZone = trap->conveyorZone;
    backward->animationHitArray = Array<HazardData::AnimationData_s>{entry("Idle", 0, true)};
    backward->animationHitArray[0].conveyorSpeedX = Fix(-6554);
    put("hazards/back", backward);
    auto reverse = level->spawn_hazard(AssetRef_s<HazardData>(String("hazards/back")),
                                       FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)), -1, -1);
    // The list is shared state outside the fixture, so it is emptied before use and again at the
    // end, lest these hazards move things in other tests.
    List<std::shared_ptr<HazardInstance>>& conveyors = GameState::_conveyorList();
    conveyors.Clear();
    conveyors.Add(forward);
    FixVec3 standing(Fix::from_int(5), Fix(), -Fix::from_int(3));
    game::apply_conveyor(standing);
    EXPECT_EQ(standing.x, Fix::from_int(5) + Fix(6554));
    FixVec3 jumping(Fix::from_int(5), Fix::One, -Fix::from_int(3));
    game::apply_conveyor(jumping);
    EXPECT_EQ(jumping.x, Fix::from_int(5));
    conveyors.Add(reverse);
    // apply_conveyor writes into the position it is given, so the start is restored first.
    standing.x = Fix::from_int(5);
    game::apply_conveyor(standing);
    EXPECT_EQ(standing.x, Fix::from_int(5));
    // Flipped: the zone lies left of the hazard and the drift goes the other way.
    conveyors.Clear();
    conveyors.Add(forward);
    // Mirrored at x = 4, the zone now spans 1 to 4: x = 3 is inside and x = 5 no longer is.
    forward->sprite->flipX = true;
    FixVec3 left(Fix::from_int(3), Fix(), -Fix::from_int(3));
    game::apply_conveyor(left);
    EXPECT_EQ(left.x, Fix::from_int(3) - Fix(6554));
    FixVec3 right(Fix::from_int(5), Fix(), -Fix::from_int(3));
    game::apply_conveyor(right);
    EXPECT_EQ(right.x, Fix::from_int(5));
    conveyors.Clear();
}

TEST_F(Hazards, AHazardWithoutSpriteReportsItOnce)
{
    trap->spriteRef = AssetRef_s<AnimatedSpriteData>();
    auto hazard = spawn();
    // Opened after the spawn, so the single report counted below comes from the updates.
    const LogLinesSince log;
    for (int32_t i = 0; i < 5; ++i) hazard->update();
    int32_t reported = 0;
    for (const std::string& line : log.lines())
        reported += line.find("Hazard without sprite in hazards/trap\nInvalid sprite: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reported, 1);
}

}  // namespace
