/*
 * Builds a set of linked records: sprites, the objects that use them, the level that places those
 * objects and a game mode that opens the level. Records name each other by path, so the path
 * constants tie the builders together, and assets() files each record under the constant its users
 * name. Small helpers make the sprites, hits and spawners; level() gathers the spawners and the
 * timeline from arrivals() into one group. Some paths belong to sample_stage, sample_robots and
 * levels, so their records must be loaded alongside these.
 */
#include "data_folder/levels_every_object.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "data_folder/levels_objects.h"
#include "data_folder/sample_robots.h"
#include "data_folder/sample_stage_objects.h"
#include "persistence/type_of.h"
#include "schema/commands/command_kinds.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/game_mode.h"
#include "schema/hazard_data.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/robot_data.h"
#include "schema/sprite_data.h"
#include "schema/weapon_data.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace levels_every_object {

namespace {

using sample_stage::Asset;
using sample_stage::asset;

// Both ends of a link use these constants: a builder passes one to set_Path and assets() files the
// record under it. Typing a path by hand at one end would let the two drift apart.
const char* const barrelSprite = "AnimatedSprites/EveryObject/Barrel";
const char* const flameSprite = "AnimatedSprites/EveryObject/Flame";
const char* const shotSprite = "AnimatedSprites/EveryObject/Shot";
const char* const beltSprite = "AnimatedSprites/EveryObject/Belt";
const char* const grenadeSprite = "AnimatedSprites/EveryObject/Grenade";
const char* const robotSprite = "AnimatedSprites/EveryObject/Robot";
const char* const shotPath = "Projectiles/EveryObject/Shot";
const char* const firePath = "DamageAreas/EveryObject/Fire";
const char* const wallPath = "DamageWalls/EveryObject/Wall";
const char* const barrelPath = "Destroyables/EveryObject/Barrel";
const char* const beltPath = "Hazards/EveryObject/Belt";
const char* const grenadePath = "Pickups/EveryObject/Grenade";
const char* const robotPath = "Robots/EveryObject/Walker";

// An animation of `frames` frames drawing the sample body, with one box of
// `kind` over all of them (none when `boxed` is false).
std::shared_ptr<AnimatedSpriteData::Animation> animation(const char* name, int32_t frames, bool boxed = false,
                                                         CollisionBoxEnum kind = CollisionBoxEnum::hit)
{
    auto made = sample_stage::body_animation(name, frames, Vec2(0.5f, 0.5f));
    if (boxed) {
        AnimatedSpriteData::Box_s box;
        box.box = BoundingBox2d_s(-0.5f, 0, 0.5f, 1.0f);
        box.type = kind;
        // The length follows `frames`, so the box on a 4-frame animation lasts 4 frames and there
        // is no second number to keep in step.
        box.duration = frames;
        made->boxArray = Array<AnimatedSpriteData::Box_s>{box};
    }
    return made;
}

std::shared_ptr<AnimatedSpriteData> sprite(std::initializer_list<std::shared_ptr<AnimatedSpriteData::Animation>> animations)
{
    auto made = std::make_shared<AnimatedSpriteData>();
    made->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(animations);
    return made;
}

// `damage` is in whole points and becomes fixed point here. The force is a raw value with 16
// fraction bits: 0x2000 is 8192 / 65536 = 0.125.
std::shared_ptr<CharacterData::Hit> hit(int32_t damage)
{
    auto made = std::make_shared<CharacterData::Hit>();
    made->damages = Fix::from_int(damage);
    made->horizontalForce = Fix(0x2000);
    return made;
}

// The barrel and the grenade both name this record as what they blow into, so a change to its
// damage or its 120 frames alters both.
std::shared_ptr<ProjectileData> shot()
{
    auto made = std::make_shared<ProjectileData>();
    made->spriteRef.set_Path(String(shotSprite));
    made->hit = hit(4);
    made->duration = 120;
    return made;
}

// Reached in two ways: the barrel leaves it when destroyed, and the first key of arrivals() spawns
// it directly.
std::shared_ptr<DamageAreaData> fire()
{
    auto made = std::make_shared<DamageAreaData>();
    made->spriteRef.set_Path(String(flameSprite));
    made->hit = hit(3);
    return made;
}

std::shared_ptr<DamageWallData> wall()
{
    auto made = std::make_shared<DamageWallData>();
    made->spriteRef.set_Path(String(flameSprite));
    made->hit = hit(2);
    return made;
}

std::shared_ptr<DestroyableObjectData> barrel()
{
    auto made = std::make_shared<DestroyableObjectData>();
    made->spriteRef.set_Path(String(barrelSprite));
    made->willBlowStateTime = 60;
    // A knock on it sounds as a weapon's bounce; it blows with a sound of its own.
    made->gotHitFeedback = WeaponData().bounceFeedback;
    made->destroyedSoundEventOverride = String(barrelBlowsSound);
    made->damageAreaToSpawnWhenDestroyed.set_Path(String(firePath));
    made->projectileToSpawnWhenDestroyed.set_Path(String(shotPath));
    made->projectileToSpawnHeight = Fix::One;
    return made;
}

std::shared_ptr<HazardData> belt()
{
    // The entry is tied to a sprite animation by name: "Idle" is the one animation assets() gives
    // the belt sprite, so renaming either means renaming both.
    HazardData::AnimationData_s moving;
    moving.set_Name(String("Idle"));
    moving.loop = true;
    moving.conveyorSpeedX = Fix(0xccd);  // 0.05 a frame
    auto made = std::make_shared<HazardData>();
    made->spriteRef.set_Path(String(beltSprite));
    made->animationHitArray = Array<HazardData::AnimationData_s>{moving};
    // Corners centred on zero, 4 wide and 2 deep. At 0.05 a frame, something carried from one end
    // to the other takes 4 / 0.05 = 80 frames.
    made->conveyorZone = Zone_s(Array<FixVec2>{FixVec2(-2, -1), FixVec2(-2, 1), FixVec2(2, 1), FixVec2(2, -1)});
    return made;
}

std::shared_ptr<PickupData> grenade()
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->displayName = "WEAPON_GRENADE";
    weapon->thrownHit = hit(6);
    weapon->explosionTimerDuration = 240;
    weapon->explosionProjectile.set_Path(String(shotPath));
    auto made = std::make_shared<PickupData>();
    made->spriteRef.set_Path(String(grenadeSprite));
    // The pickup holds the weapon itself, not a path to it, so the weapon has no entry of its own
    // in assets().
    made->weapon = weapon;
    return made;
}

// Moves along x alone; y and z stay at zero. The key is returned as the base Keyframe, the type
// the keyframe array holds.
std::shared_ptr<RobotAnimation::Keyframe> step_key(int32_t time, Fix x)
{
    auto key = std::make_shared<RobotAnimation::Keyframe::PosKey>();
    key->time = time;
    key->type = CurveKeyTypeEnum::linear;
    key->position = FixVec3(x, Fix(), Fix());
    key->curveHeight = Fix(0x8000);
    return key;
}

std::shared_ptr<RobotData> walker()
{
    auto body = std::make_shared<RobotData::RobotPartData>();
    body->set_Name(String("body"));
    body->spriteData.set_Path(String(robotSprite));
    body->life = 40;
    // Part names are the links inside a robot: the chain's two ends, the foot's animation and the
    // seat refer to parts by these strings, so renaming a part means changing each of them.
    auto foot = std::make_shared<RobotData::RobotPartData>();
    foot->set_Name(String("foot"));
    foot->spriteData.set_Path(String(robotSprite));
    foot->life = 20;
    auto chain = std::make_shared<RobotData::RobotJointData>();
    chain->startPartName = String("body");
    chain->endPartName = String("foot");
    chain->joint.set_Path(String(robotSprite));
    chain->jointCount = 4;
    chain->curvature = Fix::One;
    auto footSteps = std::make_shared<RobotAnimation::PartAnimation>();
    footSteps->partName = String("foot");
    // Linear keys from x 0 at time 0 to x 1 at time 30, so x is 0.5 at time 15. The last key comes
    // halfway through the animation's 60, and the body has no track of its own.
    footSteps->keyframeArray = Array<std::shared_ptr<RobotAnimation::Keyframe>>{step_key(0, Fix()), step_key(30, Fix::One)};
    auto idle = std::make_shared<RobotAnimation>();
    idle->set_Name(String("Idle"));
    idle->duration = 60;
    idle->partAnimArray = Array<std::shared_ptr<RobotAnimation::PartAnimation>>{footSteps};
    auto made = std::make_shared<RobotData>();
    made->partArray = Array<std::shared_ptr<RobotData::RobotPartData>>{body, foot};
    made->jointArray = Array<std::shared_ptr<RobotData::RobotJointData>>{chain};
    made->animationArray = Array<std::shared_ptr<RobotAnimation>>{idle};
    made->seatPartName = String("body");
    return made;
}

// Returns the concrete spawner type, not LevelObject, so callers can go on to set the fields that
// kind adds. `Spawner` needs a `name` and a `position`.
template <class Spawner>
std::shared_ptr<Spawner> placed(const char* name, FixVec2 at)
{
    auto made = std::make_shared<Spawner>();
    made->name = name;
    made->position = at;
    return made;
}

std::shared_ptr<LevelObject::PickupSpawner> pickup(const char* name, const char* data, FixVec2 at)
{
    auto made = placed<LevelObject::PickupSpawner>(name, at);
    made->pickupDataRef.set_Path(String(data));
    return made;
}

// `phase` is where in its cycle the hazard starts; the cycle's length stays at the spawner's
// default. level() gives its two presses different phases, 60 and 30, and the belt 0.
std::shared_ptr<LevelObject::HazardSpawner> hazard(const char* name, const char* data, FixVec2 at, int32_t phase)
{
    auto made = placed<LevelObject::HazardSpawner>(name, at);
    made->objectDataRef.set_Path(String(data));
    made->cyclePhase = phase;
    return made;
}

std::shared_ptr<LevelObject::PhysicalObjectSpawner> destroyable(const char* name, const char* data, const char* drop, FixVec2 at)
{
    auto made = placed<LevelObject::PhysicalObjectSpawner>(name, at);
    made->objectDataRef.set_Path(String(data));
    // `drop` may be null, as for the barrel: the pickup reference then keeps its default instead
    // of being set from a null string.
    if (drop) made->pickupDataRef.set_Path(String(drop));
    made->activeOutsideOfTheScreen = true;
    return made;
}

std::shared_ptr<LevelObject::ActivableSpawner> activable(const char* name, const char* data, FixVec2 at)
{
    auto made = placed<LevelObject::ActivableSpawner>(name, at);
    made->dataRef.set_Path(String(data));
    return made;
}

// The key of a timeline's `frame`-th keyframe (one every frameDuration
// game frames; one key a keyframe).
std::shared_ptr<LevelObject::Timeline::Keyframe> key(int32_t frame, std::shared_ptr<FunctionData> function)
{
    auto made = std::make_shared<LevelObject::Timeline::Keyframe>();
    // This counts keyframes, not game frames: key(9, ...) comes due at game frame 90, as a
    // keyframe lasts 10.
    made->set_Time(frame);
    made->function = std::move(function);
    return made;
}

// One keyframe after another (10 game frames apart): the fire on the street,
// the walker beyond it and the armed goon (the scene's one character
// spawner); at the ninth, whoever holds a weapon throws it.
std::shared_ptr<LevelObject::Timeline> arrivals()
{
    auto spawnFire = std::make_shared<FunctionData::spawn_damage>();
    spawnFire->dataRef.set_Path(String(firePath));
    spawnFire->position = FixVec2(20, 4);
    auto spawnWalker = std::make_shared<FunctionData::spawn_robot>();
    spawnWalker->dataRef.set_Path(String(robotPath));
    spawnWalker->position = FixVec2(36, 4);
    // A selector and its action: select_character picks the characters and its child is what they
    // do. With `everyone` set, the throw needs no name for the goon or a player.
    auto throwAll = std::make_shared<FunctionData::select_character>();
    throwAll->everyone = true;
    throwAll->child = std::make_shared<FunctionData::chr_throw_weapon>();
    auto timeline = std::make_shared<LevelObject::Timeline>();
    timeline->name = "arrivals";
    timeline->defaultActive = true;
    // Keys 0, 1, 2 and 9 fall on game frames 0, 10, 20 and 90. The bare spawn_character names no
    // spawner, so a second CharacterSpawner in level() would leave open which one is meant.
    timeline->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>{
        key(0, spawnFire), key(1, spawnWalker), key(2, std::make_shared<FunctionData::spawn_character>()), key(9, throwAll)};
    return timeline;
}

std::shared_ptr<LevelData> level()
{
    auto grid = placed<LevelObject::PlayerStartGrid>("start", FixVec2(4, 3));
    auto ball = placed<LevelObject::BallSpawner>("ball", FixVec2(24, 2));
    ball->ballDataRef.set_Path(String(sample_robots::ballPath));
    ball->velocityAtStart = Fix(0x800);
    auto goon = placed<LevelObject::CharacterSpawner>("armed goon", FixVec2(14, 2));
    goon->characterDataRef.set_Path(String(sample_stage::goonPath));
    goon->weaponRef.set_Path(String(levels::batPath));
    auto flames = placed<LevelObject::DamageWallSpawner>("wall", FixVec2(44, 4));
    flames->wallDataRef.set_Path(String(wallPath));
    // Matching positions must move together: each press sits exactly on its target, the crate at
    // (16, 3) and the barrel at (26, 6), and the plate lies on the start grid at (4, 3). The crate
    // and apple paths are sample_stage's, while the bat's comes from levels, which has a crate and
    // an apple of its own.
    const std::vector<std::shared_ptr<LevelObject>> children{
        grid,
        pickup("apple", sample_stage::applePath, FixVec2(6, 2)),
        pickup("grenade", grenadePath, FixVec2(8, 5)),
        pickup("bat", levels::batPath, FixVec2(7, 4)),
        destroyable("crate", sample_stage::cratePath, sample_stage::applePath, FixVec2(16, 3)),
        hazard("crate press", sample_stage::pressPath, FixVec2(16, 3), 60),
        destroyable("barrel", barrelPath, nullptr, FixVec2(26, 6)),
        hazard("barrel press", sample_stage::pressPath, FixVec2(26, 6), 30),
        hazard("belt", beltPath, FixVec2(10, 2), 0),
        ball,
        flames,
        goon,
        activable("lever", sample_robots::leverPath, FixVec2(5, 5)),
        activable("plate", sample_robots::platePath, FixVec2(4, 3)),
        activable("target", sample_robots::targetPath, FixVec2(9, 3)),
        activable("dispenser", sample_robots::dispenserPath, FixVec2(34, 6)),
        arrivals()};
    auto scene = std::make_shared<LevelObject::Group>();
    scene->set_Name(String("scene"));
    // The array is sized first and filled by index; it counts in int32_t, hence the casts from
    // size_t.
    scene->childArray = Array<std::shared_ptr<LevelObject>>(static_cast<int32_t>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) scene->childArray[static_cast<int32_t>(i)] = children[i];
    auto made = std::make_shared<LevelData>();
    made->decorDataRef.set_Path(String(sample_stage::decorPath));
    made->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
    return made;
}

// Returned as the GameMode base, the type assets() files it under, while the object itself stays a
// LevelTest.
std::shared_ptr<GameMode> level_test()
{
    auto mode = std::make_shared<GameMode::LevelTest>();
    mode->levelDataRef.set_Path(String(levelPath));
    return mode;
}

}  // namespace

std::vector<Asset> assets()
{
    // Records come before those that name them: sprites, then the shot and the fire, then the
    // barrel and grenade that blow into them, then the level and last the game mode. Keep a new
    // record ahead of its users. The shot and the thrown grenade rely on the default box kind,
    // hit.
    return {asset<AnimatedSpriteData>(barrelSprite, sprite({animation("Idle", 1, true, CollisionBoxEnum::hurtOverride),
                                                            animation("WillBlow", 8), animation("Destroyed", 10)})),
            asset<AnimatedSpriteData>(flameSprite, sprite({animation("Begin", 4), animation("Idle", 8), animation("Idle2", 8),
                                                           animation("End", 4)})),
            asset<AnimatedSpriteData>(shotSprite, sprite({animation("Default", 4, true)})),
            asset<AnimatedSpriteData>(beltSprite, sprite({animation("Idle", 8)})),
            asset<AnimatedSpriteData>(grenadeSprite,
                                      sprite({animation("OnGround", 1), animation("OnGroundActive", 4), animation("Thrown", 4, true)})),
            asset<AnimatedSpriteData>(robotSprite, sprite({animation("Idle", 4, true, CollisionBoxEnum::hurtOverride),
                                                           animation("Shock", 4)})),
            asset<ProjectileData>(shotPath, shot()),
            asset<DamageAreaData>(firePath, fire()),
            asset<DamageWallData>(wallPath, wall()),
            asset<DestroyableObjectData>(barrelPath, barrel()),
            asset<HazardData>(beltPath, belt()),
            asset<PickupData>(grenadePath, grenade()),
            asset<RobotData>(robotPath, walker()),
            asset<LevelData>(levelPath, level()),
            asset<GameMode>(gameModePath, level_test())};
}

}  // namespace levels_every_object
