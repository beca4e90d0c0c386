// A level step on the sample stage (8 characters) with 200 level objects of
// every kind spawned after warm-up (pickups, rolling grenades, thrown
// weapons, projectiles, hazards, destroyables, damage areas and walls);
// BM_SwingingObjectsStep has balls, activables, robots and chains in place of
// 40 destroyables. One quiet advance_one_frame an iteration, back to the
// snapshot every 30 frames outside the timing; allocations a step,
// settled_allocations from the eighth step after a restore. Reference
// (BM_LevelObjectsCopy, BM_SwingingObjectsCopy): a deep copy plus deep
// equality of the running state. Goal: a step at most 3x.
// Latest (medians of 5, release build, a load of about 6 on 15 cores): 284 us
// against 113 us (2.5x), the swinging level 313 against 145 (2.2x); 2.8x and
// 2.5x at a load of 20. 1.31 allocations a step (1.20), nearly all lists
// regrowing after a restore; settled 0.14 (0.55), pooled blocks.
#include "bench_fixture.h"
#include "sample_stage_run.h"

#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/activable_data.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/ball_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/robot_data.h"
#include "schema/sprite_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"
#include "support/cached_assets.h"
#include "support/object_test_assets.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Fills the last level of a sample game with many kinds of objects and measures stepping it
// against cloning and comparing its state. The spawners first put sprites and object data into the
// asset cache under fixed paths, then create instances that refer to them. Two lazily built runs,
// one plain and one with swinging objects, each spawn and warm up their objects once and are
// shared by a step benchmark and a copy benchmark. Since either may leave the shared run at a
// later frame, both start by restoring its snapshot. This constant bounds how far a run moves from
// that snapshot.
constexpr int32_t framesBetweenRestores = 30;
// A restored copy's lists have room for exactly what they hold; they regrow
// over the first steps after each restore, which a running game never does.
constexpr int32_t framesToSettle = 8;

using object_test_assets::light_hit;
using object_test_assets::put;
using object_test_assets::sprite;

// Lays objects out on a grid, left to right and then row by row, two units apart across and one
// unit apart in depth. With 25 columns, index 27 is column 2 of row 1, so x is 6 and depth is -2.
// Rows wrap after five, so index 125 would fall on index 0 again.
FixVec3 ground(int32_t i, int32_t columns, Fix height = Fix())
{
    return FixVec3(Fix::from_int(2 + (i % columns) * 2), height, -Fix::from_int(1 + (i / columns) % 5));
}

// Spawns 150 objects plus the given number of destroyables, so 50 makes 200. Data is put before
// anything refers to it: the grenade needs the shot's reference, and the spawn calls at the end
// need them all.
void spawn_objects(SampleStageGame& game, int32_t destroyables)
{
    LevelState& level = *game.state->levelStateList[game.state->levelStateList.Count() - 1];
    sprite("Bench/Sprites/Object", {{"Idle", 8}, {"OnGround", 4}, {"OnGroundActive", 4}, {"Thrown", 4}, {"Default", 6},
                                    {"Damaged1", 4}, {"Hit", 4}});
    sprite("Bench/Sprites/Flame", {{"Begin", 4}, {"Idle", 8}, {"Idle2", 8}, {"End", 4}});

    auto food = std::make_shared<PickupData>();
    food->spriteRef.set_Path("Bench/Sprites/Object");
    food->lifeGain = Fix::from_int(10);
    const AssetRef_s<PickupData> foodRef = put("Bench/Pickups/Food", food);

    auto shot = std::make_shared<ProjectileData>();
    shot->spriteRef.set_Path("Bench/Sprites/Object");
    shot->hit = light_hit();
    // Far more than the few dozen steps between spawn and restore, so that shots do not run out
    // while being timed. The grenade timers and the fire's idle time use the same figure.
    shot->duration = 100000;
    const AssetRef_s<ProjectileData> shotRef = put("Bench/Projectiles/Shot", shot);
    // Copied once the shot's sprite, hit and duration are set, so the variants need to state only
    // what differs.
    auto weaving = std::make_shared<ProjectileData>(*shot);
    weaving->type = ProjectileTypeEnum::hitFrames;
    weaving->depthOscillation = true;
    weaving->verticalOscillationAmplitude = Fix::One;
    const AssetRef_s<ProjectileData> weavingRef = put("Bench/Projectiles/Weaving", weaving);
    auto seeker = std::make_shared<ProjectileData>(*shot);
    seeker->type = ProjectileTypeEnum::collisionAtEnd;
    seeker->seekAndPause = true;
    const AssetRef_s<ProjectileData> seekerRef = put("Bench/Projectiles/Seeker", seeker);

    auto pipe = std::make_shared<PickupData>();
    pipe->spriteRef.set_Path("Bench/Sprites/Object");
    pipe->weapon = std::make_shared<WeaponData>();
    pipe->weapon->thrownHit = light_hit();
    const AssetRef_s<PickupData> pipeRef = put("Bench/Pickups/Pipe", pipe);
    auto grenade = std::make_shared<PickupData>(*pipe);
    // Copying the pickup copies just the pointer to its weapon. Without a weapon of its own, the
    // grenade would write its explosion settings into the pipe's weapon too.
    grenade->weapon = std::make_shared<WeaponData>(*pipe->weapon);
    grenade->weapon->explosionTimerDuration = 100000;
    grenade->weapon->explosionProjectile = shotRef;
    const AssetRef_s<PickupData> grenadeRef = put("Bench/Pickups/Grenade", grenade);

    auto crate = std::make_shared<DestroyableObjectData>();
    crate->spriteRef.set_Path("Bench/Sprites/Object");
    crate->maxLife = Fix::from_int(1000);
    const AssetRef_s<DestroyableObjectData> crateRef = put("Bench/Destroyables/Crate", crate);

    HazardData::AnimationData_s idle;
    idle.set_Name(String("Idle"));
    idle.loop = true;
    // The trap's animation carries a hit, while the belt's animation of the same name carries a
    // conveyor speed instead, so the two hazards exercise different work.
    idle.hitArray = Array<std::shared_ptr<CharacterData::Hit>>{light_hit()};
    auto trap = std::make_shared<HazardData>();
    trap->spriteRef.set_Path("Bench/Sprites/Object");
    trap->animationHitArray = Array<HazardData::AnimationData_s>{idle};
    const AssetRef_s<HazardData> trapRef = put("Bench/Hazards/Trap", trap);
    auto belt = std::make_shared<HazardData>();
    belt->spriteRef.set_Path("Bench/Sprites/Object");
    HazardData::AnimationData_s moving;
    moving.set_Name(String("Idle"));
    moving.loop = true;
    moving.conveyorSpeedX = Fix(6554);
    belt->animationHitArray = Array<HazardData::AnimationData_s>{moving};
    // The corners go round the square in order; swapping two neighbours would make the outline
    // cross itself.
    belt->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(-1, -1), FixVec2(-1, 1), FixVec2(1, 1), FixVec2(1, -1)});
    const AssetRef_s<HazardData> beltRef = put("Bench/Hazards/Belt", belt);

    auto fire = std::make_shared<DamageAreaData>();
    fire->spriteRef.set_Path("Bench/Sprites/Flame");
    fire->hit = light_hit();
    fire->growDuration = 1;  // the full 18 sprites from the first step
    fire->idleDuration = 100000;
    const AssetRef_s<DamageAreaData> fireRef = put("Bench/Areas/Fire", fire);
    auto wall = std::make_shared<DamageWallData>();
    wall->spriteRef.set_Path("Bench/Sprites/Flame");
    wall->hit = light_hit();
    const AssetRef_s<DamageWallData> wallRef = put("Bench/Walls/Wall", wall);

    // Fifty pickups in 25 columns fill two rows, with x running from 2 to 50.
    for (int32_t i = 0; i < 50; ++i) level.spawn_pickup(foodRef, ground(i, 25), false);
    for (int32_t i = 0; i < 10; ++i) {
        const std::shared_ptr<PickupInstance> live = level.spawn_pickup(grenadeRef, ground(i, 10), false);
        // The timer and the speed are set on the live instance after spawning, which makes these
        // grenades roll with a long fuse.
        live->explosionTimer = 100000;
        live->speed = FixVec3(Fix(3277), Fix(), Fix());
    }
    // The thrown pipes need a thrower, so the level must already have at least one character.
    const std::shared_ptr<Character> thrower = level.characterList[0];
    for (int32_t i = 0; i < 20; ++i) {
        const std::shared_ptr<PickupInstance> pickup = LevelState::create_pickup(pipeRef);
        level.spawn_thrown_pickup(*thrower, pickup, false, ground(i, 20, Fix::from_int(3)), FixVec3(Fix(0x2000), Fix(0x1000), Fix()),
                                  false);
    }
    // Cycling through the three kinds gives ten projectiles of each.
    const AssetRef_s<ProjectileData> kinds[3] = {shotRef, weavingRef, seekerRef};
    for (int32_t i = 0; i < 30; ++i)
        level.spawn_projectile(1, -1, kinds[i % 3], ground(i, 30, Fix::One), FixVec3(Fix(0x400), Fix(), Fix()));
    // The first 6 hazards are belts and the other 14 are traps.
    for (int32_t i = 0; i < 20; ++i) level.spawn_hazard(i < 6 ? beltRef : trapRef, ground(i, 20), -1, -1);
    for (int32_t i = 0; i < destroyables; ++i) level.spawn_destroyable_object(crateRef, ground(i, 25), -1);
    for (int32_t i = 0; i < 10; ++i) level.spawn_damage_area(fireRef, ground(i, 10));
    for (int32_t i = 0; i < 10; ++i) level.spawn_damage_wall(wallRef, ground(i, 10), FixVec2(Fix::from_int(2), Fix::One), Fix());
}

// Adds 42 objects to a smaller plain set of 160: 20 balls, 20 activables and 2 robots. The plain
// set has to come first, because it puts the object sprite that the balls, activables and robots
// name by path.
void spawn_swinging_objects(SampleStageGame& game)
{
    spawn_objects(game, 10);
    LevelState& level = *game.state->levelStateList[game.state->levelStateList.Count() - 1];
    auto ball = std::make_shared<BallData>();
    ball->sprite.set_Path("Bench/Sprites/Object");
    ball->fixtureHeight = Fix::from_int(3);
    ball->mass = Fix::from_int(4);
    auto entry = std::make_shared<BallData::ForceHit_s>();
    entry->hit = light_hit();
    ball->hitByForce = Array<std::shared_ptr<BallData::ForceHit_s>>{entry};
    const AssetRef_s<BallData> ballRef = put("Bench/Balls/Ball", ball);
    // The last argument cycles through -3000, 0 and 3000, so neighbouring balls start differently
    // and about a third of them start with zero.
    for (int32_t i = 0; i < 20; ++i) level.spawn_ball(ballRef, ground(i, 20), Fix(3000 * (i % 3 - 1)));

    auto dispenser = std::make_shared<ActivableData>();
    dispenser->sprite.set_Path("Bench/Sprites/Object");
    const AssetRef_s<ActivableData> dispenserRef = put("Bench/Activables/Dispenser", dispenser);
    // The plate takes over the dispenser's sprite and changes only how it is activated and when it
    // is deactivated.
    auto plate = std::make_shared<ActivableData>(*dispenser);
    plate->activationType = ActivationTypeEnum::pressurePlate;
    plate->deactivateTimerDuration = 20;
    const AssetRef_s<ActivableData> plateRef = put("Bench/Activables/Plate", plate);
    // The dispensers hand out the survival configuration's one bonus.
    auto survival = std::make_shared<SurvivalConfigData>();
    // The array holds a single bonus, so 0 is the only valid index, and that is the one given to
    // each dispenser below.
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{std::make_shared<SurvivalBonus>()};
    survival->bonusArray[0]->iconAnim = String("Idle");
    put("SurvivalConfig", survival);
    // The bonus icon names the animation Idle, so the sprite sheet that the globals point to must
    // offer one under that name.
    sprite(main_::get_Globals()->bonusSprites.Path().str(), {{"Idle", 6}});
    for (int32_t i = 0; i < 10; ++i) level.spawn_activable(dispenserRef, ground(i, 10), -1, -1)->bonusId = 0;
    // Under the fighters' feet: the sample stage starts its fighters near the left.
    for (int32_t i = 0; i < 10; ++i) level.spawn_activable(plateRef, ground(i, 10), -1, -1);

    auto robot = std::make_shared<RobotData>();
    robot->partArray = Array<std::shared_ptr<RobotData::RobotPartData>>(8);
    for (int32_t i = 0; i < 8; ++i) {
        auto part = std::make_shared<RobotData::RobotPartData>();
        // Joints and the seat find their parts by these names, so a change to the pattern has to
        // be made there as well.
        part->set_Name(String("part" + std::to_string(i)));
        part->spriteData.set_Path("Bench/Sprites/Object");
        part->life = 50;
        robot->partArray[i] = part;
    }
    robot->jointArray = Array<std::shared_ptr<RobotData::RobotJointData>>(3);
    for (int32_t i = 0; i < 3; ++i) {
        auto chain = std::make_shared<RobotData::RobotJointData>();
        chain->startPartName = String("part0");
        // The three chains run from part0 to part1, part2 and part3; parts 4 to 7 have no joint.
        chain->endPartName = String("part" + std::to_string(i + 1));
        chain->joint.set_Path("Bench/Sprites/Object");
        chain->curvature = Fix::One;
        robot->jointArray[i] = chain;
    }
    robot->seatPartName = String("part0");
    const AssetRef_s<RobotData> robotRef = put("Bench/Robots/Robot", robot);
    // Indices 0 and 5 put the two robots in the same row, at x 2 and x 12.
    for (int32_t i = 0; i < 2; ++i) level.spawn_robot(robotRef, ground(i * 5, 10));
}

// Turns a frame counted from the snapshot into a frame of the input script, which is offset by the
// run's own warm-up.
sample_stage::FrameInputs scripted(int32_t frame)
{
    return sample_stage::scripted_inputs(5, SampleStageRun::warmUpFrames + frame);
}

// The objects live a few frames before the snapshot: what an object makes
// once, as it starts (the areas' and walls' sprites), belongs to its spawn,
// not to the steps timed.
constexpr int32_t objectWarmUpFrames = 5;

void warm_up_objects(SampleStageGame& game)
{
    // These inputs are the last five before the script position of scripted(0), so the first step
    // after the snapshot continues the script without a gap.
    for (int32_t frame = 0; frame < objectWarmUpFrames; ++frame)
        game.state->advance_one_frame(sample_stage::scripted_inputs(5, SampleStageRun::warmUpFrames - objectWarmUpFrames + frame),
                                      true);
}

// The library may call a benchmark function several times while it settles on an iteration count.
// The static reference makes the costly setup happen on the first call only, and lets the step and
// copy benchmarks work on the same run.
SampleStageRun& run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(
        scripted, nullptr,
        [](SampleStageGame& game) {
            // Spawning must come before the warm-up, or the objects would do their one-time start
            // work inside the timed steps.
            spawn_objects(game, 50);
            warm_up_objects(game);
        },
        4);
    return instance;
}

// Kept apart from the plain run, so that stepping or restoring one level does not move the other.
SampleStageRun& swinging_run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(
        scripted, nullptr,
        [](SampleStageGame& game) {
            spawn_swinging_objects(game);
            warm_up_objects(game);
        },
        4);
    return instance;
}

// The timed step on its own, so that callgrind can collect it alone
// (`--toggle-collect=*timed_level_step*`).
[[gnu::noinline]] void timed_level_step(SampleStageRun& r) { r.step(); }

// Times single steps and counts their allocations twice: over all steps, and over those far enough
// from a restore. In a full round of 30 steps, frames 8 to 29 count as settled, which is 22 of
// them.
void time_steps(benchmark::State& state, SampleStageRun& r)
{
    r.restore();
    uint64_t allocations = 0;
    uint64_t settledAllocations = 0;
    int64_t settledSteps = 0;
    for (auto _ : state) {
        // Going back regularly keeps the level close to its spawned state, however many iterations
        // the library asks for. The clock is stopped because a restore is not part of a step.
        if (r.frame == framesBetweenRestores) {
            state.PauseTiming();
            r.restore();
            state.ResumeTiming();
        }
        // Read before the step, since stepping moves the frame number on.
        const bool settled = r.frame >= framesToSettle;
        // Created after any restore, so that the restore's own allocations are left out.
        const AllocationCounter counter;
        timed_level_step(r);
        allocations += counter.count();
        if (settled) settledAllocations += counter.count(), ++settledSteps;
    }
    // The library divides this total by the number of iterations, whereas the settled figure needs
    // its own divisor because only some steps count towards it.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The lower bound of 1 avoids dividing zero by zero when a short trial run never reaches a
    // settled step.
    state.counters["settled_allocations"] =
        static_cast<double>(settledAllocations) / static_cast<double>(std::max<int64_t>(settledSteps, 1));
    const LevelState& level = *r.game.state->levelStateList[r.game.state->levelStateList.Count() - 1];
    // Pickups are held in a list of their own, so both lists are added. The figure describes the
    // level as the last step left it.
    state.counters["objects"] = static_cast<double>(level.physicalObjectList.Count() + level.pickupList.Count());
}

void time_copy(benchmark::State& state, SampleStageRun& r)
{
    r.restore();
    // Moves 15 steps on, halfway between two restores, so that the copied state is a typical one
    // and not the fresh snapshot.
    for (int32_t i = 0; i < framesBetweenRestores / 2; ++i) r.step();
    for (auto _ : state) {
        // The running state is not stepped in this loop, so each iteration copies the same data.
        // The copy is destroyed at the end of the loop body, which makes its release part of the
        // measured time.
        const auto copy = reflection::deep_clone(r.game.state);
        benchmark::DoNotOptimize(reflection::deep_equals(box(copy), box(r.game.state), false));
    }
}

void BM_LevelObjectsStep(benchmark::State& state) { time_steps(state, run()); }
BENCHMARK(BM_LevelObjectsStep)->Unit(benchmark::kMicrosecond);

void BM_LevelObjectsCopy(benchmark::State& state) { time_copy(state, run()); }
BENCHMARK(BM_LevelObjectsCopy)->Unit(benchmark::kMicrosecond);

void BM_SwingingObjectsStep(benchmark::State& state) { time_steps(state, swinging_run()); }
BENCHMARK(BM_SwingingObjectsStep)->Unit(benchmark::kMicrosecond);

void BM_SwingingObjectsCopy(benchmark::State& state) { time_copy(state, swinging_run()); }
BENCHMARK(BM_SwingingObjectsCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
