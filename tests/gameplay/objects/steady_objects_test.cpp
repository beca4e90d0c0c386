// Level objects of every kind living on the sample stage, hitting each
// other: once they have started, their steps allocate nothing (hit lists,
// sprite lists and scratch keep their storage; names are made once). The
// one player stands still, so no fighter changes state.
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/sprite_data.h"
#include "schema/weapon_data.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "support/object_test_assets.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

namespace {

using object_test_assets::light_hit;
using object_test_assets::put;
using object_test_assets::sprite;

// Far right of the stage, away from the player at the start grid.
FixVec3 at(int32_t i) { return FixVec3(Fix::from_int(24 + (i % 10) * 2), Fix(), -Fix::from_int(1 + (i / 10) % 6)); }

// Lets the objects start and their storage grow for 120 frames, counts allocations over 60 more,
// and then looks at what is left alive. The final census matters: objects that had ended early
// would also allocate nothing, and a count of zero would then prove little.
TEST(SteadyObjects, OnceStartedTheObjectsStepsAllocateNothing)
{
    SampleStageGame stage(0, 1);
    LevelState& level = *stage.state->get_ActiveLevelState();
    // Shared by the shot, pipe, crate, trap, ball and plate, so the animation names for all of
    // them are listed in one place.
    sprite("Steady/Sprites/Object", {{"Idle", 6}, {"OnGround", 6}, {"OnGroundActive", 6}, {"Thrown", 6}, {"Default", 6}, {"Damaged1", 6}, {"Hit", 6}});
    sprite("Steady/Sprites/Flame", {{"Begin", 6}, {"Idle", 6}, {"Idle2", 6}, {"End", 6}});
    auto shot = std::make_shared<ProjectileData>();
    shot->spriteRef.set_Path("Steady/Sprites/Object");
    shot->hit = light_hit();
    // Far beyond the 180 frames the test runs, so no shot ends by age; the fire's idleDuration is
    // set high for the same reason.
    shot->duration = 100000;
    shot->timeBetweenHits = 20;
    const AssetRef_s<ProjectileData> shotRef = put("Steady/Shot", shot);
    auto pipe = std::make_shared<PickupData>();
    pipe->spriteRef.set_Path("Steady/Sprites/Object");
    pipe->weapon = std::make_shared<WeaponData>();
    pipe->weapon->thrownHit = light_hit();
    const AssetRef_s<PickupData> pipeRef = put("Steady/Pipe", pipe);
    auto crate = std::make_shared<DestroyableObjectData>();
    crate->spriteRef.set_Path("Steady/Sprites/Object");
    // Crates can be hit throughout the run and must not break, as the census expects all of them.
    crate->maxLife = Fix::from_int(1000);
    const AssetRef_s<DestroyableObjectData> crateRef = put("Steady/Crate", crate);
    HazardData::AnimationData_s idle;
    idle.set_Name(String("Idle"));
    idle.loop = true;
    idle.hitArray = Array<std::shared_ptr<CharacterData::Hit>>{light_hit()};
    // 3277 / 65536 is about 0.05.
    idle.conveyorSpeedX = Fix(3277);
    auto trap = std::make_shared<HazardData>();
    trap->spriteRef.set_Path("Steady/Sprites/Object");
    trap->animationHitArray = Array<HazardData::AnimationData_s>{idle};
    trap->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(-1, -1), FixVec2(-1, 1), FixVec2(1, 1), FixVec2(1, -1)});
    const AssetRef_s<HazardData> trapRef = put("Steady/Trap", trap);
    auto fire = std::make_shared<DamageAreaData>();
    fire->spriteRef.set_Path("Steady/Sprites/Flame");
    fire->hit = light_hit();
    fire->idleDuration = 100000;
    const AssetRef_s<DamageAreaData> fireRef = put("Steady/Fire", fire);
    auto wall = std::make_shared<DamageWallData>();
    wall->spriteRef.set_Path("Steady/Sprites/Flame");
    wall->hit = light_hit();
    const AssetRef_s<DamageWallData> wallRef = put("Steady/Wall", wall);
    auto ball = std::make_shared<BallData>();
    ball->sprite.set_Path("Steady/Sprites/Object");
    ball->mass = Fix::from_int(4);
    auto entry = std::make_shared<BallData::ForceHit_s>();
    entry->hit = light_hit();
    ball->hitByForce = Array<std::shared_ptr<BallData::ForceHit_s>>{entry};
    const AssetRef_s<BallData> ballRef = put("Steady/Ball", ball);
    auto plate = std::make_shared<ActivableData>();
    plate->sprite.set_Path("Steady/Sprites/Object");
    plate->activationType = ActivationTypeEnum::pressurePlate;
    const AssetRef_s<ActivableData> plateRef = put("Steady/Plate", plate);

    // at(i) gives x = 24 to 42 in steps of 2 with z = -1, and at(i + 10) the same columns with z =
    // -2. Shots share the pipes' places, raised by 0x8000 (0.5), and get a speed of only 0x100
    // (1/256) along x.
    for (int32_t i = 0; i < 10; ++i) {
        level.spawn_pickup(pipeRef, at(i), false);
        level.spawn_destroyable_object(crateRef, at(i + 10), -1);
        level.spawn_projectile(1, -1, shotRef, at(i) + FixVec3(Fix(), Fix(0x8000), Fix()), FixVec3(Fix(0x100), Fix(), Fix()));
    }
    // Steps of 3 interleave the kinds: traps take places 0, 3, 6, 9, fires 1, 4, 7, 10 and walls
    // 2, 5, 8, 11, among the pipes and the first crates. Balls start at place 30 (z = -4) and
    // plates at 40 (z = -5).
    for (int32_t i = 0; i < 4; ++i) {
        level.spawn_hazard(trapRef, at(3 * i), -1, -1);
        level.spawn_damage_area(fireRef, at(3 * i + 1));
        level.spawn_damage_wall(wallRef, at(3 * i + 2), FixVec2(Fix::from_int(2), Fix::One), Fix());
        level.spawn_ball(ballRef, at(3 * i + 30), Fix(3000));
        level.spawn_activable(plateRef, at(3 * i + 40), -1, -1);
    }
    // create_pickup makes the pipe without adding it to the level's pickups, so pickupList still
    // counts 10 at the end.
    const std::shared_ptr<PickupInstance> thrown = LevelState::create_pickup(pipeRef);
    level.spawn_thrown_pickup(*level.characterList[0], thrown, false, at(5) + FixVec3(Fix(), Fix::from_int(3), Fix()),
                              FixVec3(Fix(0x2000), Fix(0x1000), Fix()), false);

    const sample_stage::FrameInputs still{};
    // What is allocated on first use falls into these frames, before the counter exists.
    for (int32_t frame = 0; frame < 120; ++frame) stage.state->advance_one_frame(still, true);
    const AllocationCounter counter;
    for (int32_t frame = 0; frame < 60; ++frame) stage.state->advance_one_frame(still, true);
    // Read before the map below is built, since the map allocates.
    EXPECT_EQ(counter.count(), 0u);
    // Every kind is still there (the thrown weapon still in flight).
    std::map<std::string, int32_t> kinds;
    // typeid on the dereferenced object gives its actual type, not the base class. The name text
    // depends on the compiler, so the expected map is built from typeid as well.
    for (const std::shared_ptr<PhysicalObjectBase>& object : level.physicalObjectList) ++kinds[typeid(*object).name()];
    // The stage brings one press and one crate of its own, hence 5 hazards for 4 traps and 11
    // destroyables for 10 crates. Its crate is still whole because the run ends at frame 180,
    // before the press has broken it.
    EXPECT_EQ(kinds, (std::map<std::string, int32_t>{{typeid(BallInstance).name(), 4},
                                                     {typeid(ThrownPickup).name(), 1},
                                                     {typeid(HazardInstance).name(), 5},
                                                     {typeid(ActivableInstance).name(), 4},
                                                     {typeid(DamageAreaInstance).name(), 4},
                                                     {typeid(DamageWallInstance).name(), 4},
                                                     {typeid(ProjectileInstance).name(), 10},
                                                     {typeid(DestroyableObjectInstance).name(), 11}}));
    EXPECT_EQ(level.pickupList.Count(), 10);
    // The cached assets are not tied to the stage's lifetime, so each path is dropped under the
    // type it was put with.
    for (const char* path : {"Steady/Sprites/Object", "Steady/Sprites/Flame"}) test_support::drop_asset<AnimatedSpriteData>(path);
    test_support::drop_asset<ProjectileData>("Steady/Shot");
    test_support::drop_asset<PickupData>("Steady/Pipe");
    test_support::drop_asset<DestroyableObjectData>("Steady/Crate");
    test_support::drop_asset<HazardData>("Steady/Trap");
    test_support::drop_asset<DamageAreaData>("Steady/Fire");
    test_support::drop_asset<DamageWallData>("Steady/Wall");
    test_support::drop_asset<BallData>("Steady/Ball");
    test_support::drop_asset<ActivableData>("Steady/Plate");
}

}  // namespace
