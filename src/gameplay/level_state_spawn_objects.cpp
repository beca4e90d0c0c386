// The level's factories of level objects (lying pickups, hazards, damage
// walls, destroyables, robots, balls, activables), the character spawners' newcomers
// and the level-start walk over every spawner kind.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/object_sound.h"
#include "core/utils_collections.h"
#include "core/exceptions.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "core/fix_math.h"
#include "schema/weapon_data.h"

namespace {

// Balls and activables get this team at creation. The other factories here leave the team alone,
// copy it from a thrower or take it as an argument.
constexpr int32_t teamOfObjects = 99;

// The definition a reference names, or none when the cache has no such
// asset (it may refuse with an error): a level naming missing data goes on.
template <class T>
std::shared_ptr<T> definition_or_none(AssetRef_s<T>& ref)
{
    // A get() that returns null and one that throws Exception look the same to the caller: both
    // give null. Other exception types pass through.
    try {
        return ref.get();
    } catch (const Exception&) {
        return nullptr;
    }
}

// An object whose definition cannot be found is left out of the level, with one line.
std::nullptr_t missing_data(const char* context, const String& path, const char* kind)
{
    // A blank path is logged as "Null HazardData.", while a path such as "a/b" is logged as
    // "Missing HazardData "a/b"."
    if (utils::is_null_or_whitespace(path.view_or_empty()))
        utils::data_error(context, std::string("Null ") + kind + ".");
    else
        utils::data_error(context, std::string("Missing ") + kind + " \"" + path.str() + "\".");
    // The nullptr_t return type converts to any shared_ptr, so a factory of any object type can
    // log and leave with a single return statement.
    return nullptr;
}
// Half of 0x7FFFFFFF, rounded down. A sample above it means the left side, so samples spread
// evenly over the non-negative int32 range give both sides about the same odds.
constexpr int32_t randomSideLeftAbove = 0x3FFFFFFF;

// An id of -1 means the sprite data has no animation of that name. A sprite whose data is absent
// counts as having none.
bool has_animation(AnimatedSprite& sprite, const String& name)
{
    const std::shared_ptr<AnimatedSpriteData> data = sprite.dataRef.get();
    return data && data->get_animation_id(name) != -1;
}

// Starts the named animation when the sprite has it.
bool start_animation(AnimatedSprite& sprite, const String& name,
                     AnimatedSprite::AnimationMode mode = AnimatedSprite::AnimationMode::Loop)
{
    // Leaves the running animation untouched when the name is unknown. Callers rely on the false
    // result to try another name or to fall back to the default animation.
    if (!has_animation(sprite, name)) return false;
    sprite.play_animation_scaled(Fix::from_int(-1), name, -1, mode, true, true, Fix());
    return true;
}

// Selects by index rather than by name: an empty name with index 0 loops the first animation.
// Without sprite data it does nothing.
void start_default_animation(AnimatedSprite& sprite)
{
    if (sprite.dataRef.get())
        sprite.play_animation_scaled(Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
}

// A fresh uid, the sprite at the position with both previous positions, in
// the level's object list.
template <class T>
std::shared_ptr<T> place(LevelState& level, std::shared_ptr<T> object, const String& spritePath, FixVec3 position)
{
    // The object is already in physicalObjectList when this returns, so callers fill in data,
    // team, life and spawner ids afterwards, on a listed object. The position must be final at the
    // call, because the previous positions are set from it too.
    object->uid = game::get_new_physical_object_uid();
    object->sprite = std::make_shared<AnimatedSprite>(spritePath);
    object->init_position(position);
    level.physicalObjectList.Add(object);
    return object;
}

// The candidates of a pickup spawner: kept per thread, so a copy of the
// game stepped on another thread never shares them.
List<AssetRef_s<PickupData>>& pickup_candidates()
{
    // One list is reused by each call on the thread and keeps its old contents, so the caller must
    // clear it before adding, and must copy out what it needs before another spawn can refill it.
    thread_local List<AssetRef_s<PickupData>> list = List<AssetRef_s<PickupData>>::make();
    return list;
}

FixVec3 ground(FixVec2 point) { return game::level_position_to_world_position(point, Fix()); }

}  // namespace

// Checks the spawner, may first spawn an extra newcomer, picks the point and leaves creation to
// the overload that takes character data. It then applies the spawner's stance, speed, facing,
// weapon, action and visual. Null means that the spawner's type or side is unknown or that its
// character could not be created.
std::shared_ptr<Character> LevelState::spawn_npc(const LevelObject::CharacterSpawner& spawner, FunctionContext_s& context,
                                                 AssetRef_s<CharacterData> dataOverride,
                                                 AssetRef_s<PickupData> weaponOverride, bool isExtra)
{
    // Kinds read from data that this code does not know spawn nothing: a
    // content problem must not end the game.
    const bool offScreen = spawner.type == LevelObject::SpawnerTypeEnum::offScreen;
    if (!offScreen && spawner.type != LevelObject::SpawnerTypeEnum::position &&
        spawner.type != LevelObject::SpawnerTypeEnum::sceneStart) {
        utils::data_error("LevelState.spawn_npc(spawner)." + spawner.name.str(),
                          "Unknown spawner type " + std::to_string(static_cast<int32_t>(spawner.type)) + ".");
        return nullptr;
    }
    // The side matters for off-screen spawners alone, so an odd value on the other types is
    // ignored.
    if (offScreen && spawner.side != LevelObject::SpawnSideEnum::random && spawner.side != LevelObject::SpawnSideEnum::left &&
        spawner.side != LevelObject::SpawnSideEnum::right) {
        utils::data_error("LevelState.spawn_npc(spawner)." + spawner.name.str(),
                          "Unknown spawn side " + std::to_string(static_cast<int32_t>(spawner.side)) + ".");
        return nullptr;
    }
    GameState& game = *game::state;
    // Each whole unit in the counter pays for one extra newcomer. At 2.5 this call spawns one and
    // leaves 1.5, and at 0.5 it spawns none. The nested call passes isExtra as true, which stops
    // it from paying for another, so one call adds at most one. The unit is taken off before the
    // nested call runs.
    if (spawner.multiplyOffset != FixVec2() && !isExtra && game.reinforcementsCounter >= Fix::One) {
        game.reinforcementsCounter = game.reinforcementsCounter - Fix::One;
        spawn_npc(spawner, context, dataOverride, weaponOverride, true);
    }
    FixVec2 point = spawner.position;
    if (offScreen) {
        // The random number is drawn just for a random side, so a spawner with a fixed side takes
        // one number fewer from the generator. An extra newcomer rolls its own side.
        const bool left = spawner.side == LevelObject::SpawnSideEnum::left ||
                          (spawner.side == LevelObject::SpawnSideEnum::random &&
                           game::Random().InternalSample() > randomSideLeftAbove);
        const FixBoundingBox2d_s view = game::CamerasBounds();
        const FixBoundingBox2d_s zone = spawner.get_SpawnZone();
        // The spawner's own position is replaced for off-screen types. With a view from 0 to 20
        // and a border distance of 2, the newcomer starts at x = -2 or x = 22, and its y is drawn
        // from the spawn zone.
        point.x = left ? view.Left() - spawner.distanceFromCameraBorder : view.Right() + spawner.distanceFromCameraBorder;
        point.y = game::Random().get_fix(zone.Bottom(), zone.Top());
    }
    // Applied after the point is chosen, so it shifts both fixed and off-screen points. An
    // off-screen extra therefore gets its own random y plus this offset.
    if (isExtra) point = point + spawner.multiplyOffset;

    const int32_t spawnerIndex = spawner._globalTypeSpecificId;
    // Extras pass through here too and are counted like the main newcomer. The range check skips
    // the count for a spawner without an entry in the instance array.
    if (spawnerIndex >= 0 && spawnerIndex < utils::get_count(characterSpawnerInstanceArray))
        ++characterSpawnerInstanceArray[spawnerIndex].spawnCount;
    // An override replaces the spawner's character and makes creation start from stance 0. The
    // spawner's startStance is still written afterwards, with or without an override.
    const bool overridden = !String::IsNullOrEmpty(dataOverride.Path());
    // When the request came from a timeline, the newcomer carries that timeline's index; otherwise
    // it carries -1.
    const auto timeline = std::dynamic_pointer_cast<LevelObject::Timeline>(context.levelObject);
    const std::shared_ptr<Character> character =
        spawn_npc(overridden ? dataOverride : spawner.characterDataRef,
                  game::level_position_to_world_position(point, spawner.spawnHeight), spawnerIndex,
                  timeline ? timeline->_globalTypeSpecificId : -1, String(),
                  overridden ? 0 : static_cast<uint8_t>(spawner.startStance), spawner.forceTeamId, Fix::from_int(-1));
    if (!character) return nullptr;

    // The scope object is created before game::character changes, the same order as in the other
    // functions here that set it. The newcomer must be the acting character before the spawn
    // action below runs.
    const ActingCharacterScope scope;
    game::character = character;
    character->stanceId = static_cast<uint8_t>(spawner.startStance);
    character->speed = spawner.spawnSpeed;
    character->spawnRendering = spawner.spawnRendering;
    character->change_direction(spawner.facingRight ? Fix::One : Fix::from_int(-1));
    // The override wins over the spawner's weapon. When neither has a path, heldPickup is left as
    // creation set it.
    const AssetRef_s<PickupData>& weapon = String::IsNullOrEmpty(weaponOverride.Path()) ? spawner.weaponRef : weaponOverride;
    if (!String::IsNullOrEmpty(weapon.Path())) character->heldPickup = create_pickup(weapon);
    // Runs after stance, speed, facing and weapon are set, so the action sees the finished
    // newcomer and its changes are not overwritten by those steps.
    if (spawner.spawnAction) {
        FunctionContext_s actionContext = FunctionContext_s::of_character(*character, context.levelObject);
        level_links::get().execute(*spawner.spawnAction, actionContext);
    }
    // The visual is a hazard that spawn_level_start_objects created with this spawner's index as
    // its characterSpawnerId. It plays "Spawn" once per newcomer; a hazard without that animation
    // keeps its current one.
    if (!String::IsNullOrEmpty(spawner.visualDataRef.Path()))
        for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList)
            if (auto hazard = std::dynamic_pointer_cast<HazardInstance>(object); hazard && hazard->characterSpawnerId == spawnerIndex)
                start_animation(*hazard->sprite, "Spawn", AnimatedSprite::AnimationMode::OneShot);
    return character;
}

// Builds a pickup without a position and in no list, so the caller decides whether it lies in
// pickupList or goes into a character's hand. Weapons start at full life, and callers restoring a
// worn weapon overwrite that life afterwards.
std::shared_ptr<PickupInstance> LevelState::create_pickup(AssetRef_s<PickupData> data)
{
    auto pickup = std::make_shared<PickupInstance>();
    pickup->pickupDataRef = data;
    if (const std::shared_ptr<PickupData> definition = data.get()) {
        pickup->dataRef = definition->spriteRef;
        if (definition->weapon) pickup->life = definition->weapon->maxLife;
    }
    return pickup;
}

// Gathers the fixed reference and the non-empty random ones, then picks one with equal odds per
// entry. A pickup named twice counts twice: fixed A with random B and A gives A two chances in
// three. The position comes from the caller, not from the spawner.
std::shared_ptr<PickupInstance> LevelState::spawn_pickup(const LevelObject::PickupSpawner& spawner, FixVec3 position)
{
    List<AssetRef_s<PickupData>>& candidates = pickup_candidates();
    candidates.Clear();
    if (!String::IsNullOrEmpty(spawner.pickupDataRef.Path())) candidates.Add(spawner.pickupDataRef);
    if (!spawner.randomPickupArray.is_null())
        for (const AssetRef_s<PickupData>& candidate : spawner.randomPickupArray)
            if (!String::IsNullOrEmpty(candidate.Path())) candidates.Add(candidate);
    if (candidates.Count() == 0) {
        utils::data_error("LevelState.spawn_pickup(spawner)." + spawner.name.str(),
                          "Pickup Spawner " + spawner.name.str() + ": No Pickup Data.");
        return nullptr;
    }
    // A single candidate draws no random number. The choice is a copy, because the shared
    // candidate list is cleared on the next use.
    const AssetRef_s<PickupData> choice =
        candidates.Count() == 1 ? candidates[0] : candidates[game::Random().Next(0, candidates.Count())];
    return spawn_pickup(choice, position, spawner.flipX);
}

std::shared_ptr<PickupInstance> LevelState::spawn_pickup(AssetRef_s<PickupData> data, FixVec3 position, bool flipX)
{
    if (String::IsNullOrEmpty(data.Path())) {
        utils::data_error("LevelState_spawn_pickup", "Null PickupData.");
        return nullptr;
    }
    // Must come before create_pickup, which calls get() without a catch: here a refused load ends
    // as a log line and null.
    if (!definition_or_none(data)) return missing_data("LevelState_spawn_pickup", data.Path(), "PickupData");
    const std::shared_ptr<PickupInstance> pickup = create_pickup(data);
    // Lying pickups do not go through place(): they get no uid here and live in pickupList, apart
    // from the physical objects.
    pickup->position = position;
    pickup->flipX = flipX;
    pickup->rotationTimer = Fix();
    // Tries the landing animation first, then the resting one, and takes the first animation of
    // the sprite when it has neither.
    if (!start_animation(*pickup, "OnGroundStart") && !start_animation(*pickup, "OnGround")) start_default_animation(*pickup);
    pickupList.Add(pickup);
    return pickup;
}

// The two indices are separate links, each -1 when absent. The first names the hazard spawner that
// supplies flip, animation and function; the second marks the hazard as the visual of a character
// spawner. A hazard made for a destroyable passes -1 for both.
std::shared_ptr<HazardInstance> LevelState::spawn_hazard(AssetRef_s<HazardData> data, FixVec3 position,
                                                         int32_t hazardSpawnerIndex, int32_t characterSpawnerIndex)
{
    const std::shared_ptr<HazardData> definition = definition_or_none(data);
    if (!definition) return missing_data("LevelState_spawn_hazard", data.Path(), "HazardData");
    auto hazard = place(*this, std::make_shared<HazardInstance>(), definition->spriteRef.Path(), position);
    hazard->dataRef = data;
    if (!String::IsNullOrEmpty(definition->backSpriteRef.Path()))
        hazard->backSprite = std::make_shared<AnimatedSprite>(definition->backSpriteRef.Path());
    hazard->spawnerId = hazardSpawnerIndex;
    hazard->characterSpawnerId = characterSpawnerIndex;
    const std::shared_ptr<LevelData> level = levelDataRef.get();
    // The sign is tested before the clamping lookup, so that -1 means no spawner instead of being
    // clamped to an entry.
    const std::shared_ptr<LevelObject::HazardSpawner> spawner =
        hazardSpawnerIndex >= 0 && level ? utils::try_get_or_clamp_index_at(level->_hazardSpawnerArray, hazardSpawnerIndex)
                                         : nullptr;
    if (spawner) hazard->sprite->flipX = spawner->flipX;
    // The idle animation starts first, so a spawner that names no spawn animation still leaves the
    // hazard animated.
    if (!start_animation(*hazard->sprite, "Idle")) start_default_animation(*hazard->sprite);
    if (spawner) {
        if (!String::IsNullOrEmpty(spawner->spawnAnimationName)) hazard->play_hazard_animation(spawner->spawnAnimationName);
        // Gets an empty context: the function is not told which hazard or spawner it runs for. By
        // now the hazard is listed and animated.
        if (spawner->spawnFunction) {
            FunctionContext_s context;
            level_links::get().execute(*spawner->spawnFunction, context);
        }
    }
    return hazard;
}

// The pickup instance itself becomes the sprite of the thrown object, so its life and data travel
// with it. That is why place() is not used here: it would give the object a new sprite. A null
// pickup is not handled.
std::shared_ptr<ThrownPickup> LevelState::spawn_thrown_pickup(PhysicalObjectBase& thrower,
                                                              const std::shared_ptr<PickupInstance>& pickup, bool dropped,
                                                              FixVec3 position, FixVec3 speed, bool playSound)
{
    auto thrown = std::make_shared<ThrownPickup>();
    thrown->uid = game::get_new_physical_object_uid();
    thrown->sprite = pickup;
    thrown->init_position(position);
    thrown->dropped = dropped;
    thrown->speed = speed;
    thrown->teamId = thrower.teamId;
    thrown->playerId = thrower.playerId;
    // The thrower's team is written on both the flying object and the pickup inside it.
    pickup->teamId = thrower.teamId;
    thrown->change_direction(thrower.get_Direction());
    start_animation(*pickup, "Thrown");
    physicalObjectList.Add(thrown);
    if (playSound && game::has_view()) {
        const std::shared_ptr<PickupData> data = pickup->pickupDataRef.get();
        // Dropped pickups and weapons flagged to rotate get the whoosh of a spinning object. A
        // thrown pickup that is no weapon gets the straight one.
        const bool rotates = dropped || (data && data->weapon && data->weapon->rotateWhenThrown);
        object_sound::post(rotates ? "Play_fx_objects_weapon_whoosh" : "Play_fx_objects_weapon_whoosh_straight", *thrown);
    }
    return thrown;
}

// Unlike a hazard, a projectile is created even when its definition is null; it then keeps the
// given speed, because both seeking steps need a definition.
std::shared_ptr<ProjectileInstance> LevelState::spawn_projectile(int32_t teamId, int32_t playerId,
                                                                AssetRef_s<ProjectileData> data, FixVec3 position,
                                                                FixVec3 speed)
{
    const std::shared_ptr<ProjectileData> definition = data.get();
    auto projectile = place(*this, std::make_shared<ProjectileInstance>(),
                            definition ? definition->spriteRef.Path() : String(), position);
    projectile->dataRef = data;
    // Taken from the requested speed, before the aiming below can change it.
    projectile->sprite->flipX = speed.x < Fix();
    // Without a "Default" animation, one of the sprite's animations is picked at random by index.
    // An empty animation array starts nothing.
    if (!start_animation(*projectile->sprite, "Default"))
        if (const std::shared_ptr<AnimatedSpriteData> sprite = projectile->sprite->dataRef.get())
            if (const int32_t count = utils::get_count(sprite->animationArray); count > 0)
                projectile->sprite->play_animation_scaled(Fix::from_int(-1), String(), game::Random().Next(0, count),
                                                          AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    projectile->speed = speed;
    projectile->teamId = teamId;
    projectile->playerId = playerId;
    // Aims at a random opponent in the ground plane at the original speed. The limit applies to
    // the z part of the unit direction, which is not normalized again. An offset of (3, 1, 4)
    // becomes (0.6, 0, 0.8); with a limit of 0.5 and a speed of 10 the result is (6, 0, 5).
    // Without an opponent the given speed stays.
    if (definition && definition->startSeekMaxAngle > Fix())
        if (const std::shared_ptr<Character> opponent = game::get_random_opponent(teamId)) {
            FixVec3 aim = opponent->Position() - position;
            if (!aim.IsZero()) {
                aim.y = Fix();
                aim = aim.get_normalized();
                aim.z = math::clamp(aim.z, -definition->startSeekMaxAngle, definition->startSeekMaxAngle);
                projectile->speed = aim * speed.get_magnitude();
            }
        }
    if (definition && definition->startSeekMinSpeedX > Fix()) {
        // The aim may neither turn the flight back nor slow it along x.
        const Fix wanted = speed.x < Fix() ? Fix::from_int(-1) : Fix::One;
        const Fix aimed = projectile->speed.x;
        // The aimed x is kept when it is not zero, has the requested sign and is at least as fast
        // as requested. With a requested x of 10, an aimed 6 or -6 becomes 10, while z keeps its
        // aimed value. Any positive startSeekMinSpeedX turns this on; the bound itself is the
        // requested x.
        const bool kept = aimed != Fix() && (aimed < Fix()) == (wanted < Fix()) && math::abs(aimed) >= math::abs(speed.x);
        if (!kept) projectile->speed.x = math::abs(speed.x) * wanted;
    }
    return projectile;
}

std::shared_ptr<DamageAreaInstance> LevelState::spawn_damage_area(AssetRef_s<DamageAreaData> data, FixVec3 position)
{
    const std::shared_ptr<DamageAreaData> definition = data.get();
    // A missing definition or sprite path gives null without a log line, as it does for damage
    // walls.
    if (!definition || String::IsNullOrEmpty(definition->spriteRef.Path())) return nullptr;
    // A negative density selects the push away from obstacles; other areas stay exactly where the
    // caller put them.
    if (definition->density < Fix()) {
        // Four probes along the axes, each over twice its radii: what blocks
        // one pushes the area back by the part of the probe it stopped.
        const FixVec2 radius = definition->ellipseRadiusMax / Fix::from_int(3);
        // A probe a third as wide as the area that travels twice its own radius touches just the
        // area's full radius. For a radius of 3 the probe has radius 1 and moves 2, so its edge
        // reaches 3.
        const FixVec2 reach = radius * Fix::from_int(2);
        const FixVec2 start = game::world_position_to_level_position(position);
        const FixVec2 directions[4] = {FixVec2(Fix(), reach.y), FixVec2(Fix(), -reach.y), FixVec2(reach.x, Fix()),
                                       FixVec2(-reach.x, Fix())};
        FixVec2 push;
        for (const FixVec2 direction : directions) {
            // The cast moves this point, so each probe needs a fresh copy of the start.
            FixVec2 stop = start;
            const FixVec2 target = start + direction;
            if (game::ellipse_cast_precise_with_sliding(stop, radius, target, List<ContactPoint_s>(), true, false, nullptr,
                                                        true, true, 1, false))
                push = push + (stop - target);
        }
        // Level y runs against world z, hence the minus sign on the second part.
        position.x = position.x + push.x;
        position.z = position.z - push.y;
    }
    auto area = place(*this, std::make_shared<DamageAreaInstance>(), definition->spriteRef.Path(), position);
    area->dataRef = data;
    area->timer = 0;
    return area;
}

std::shared_ptr<DamageWallInstance> LevelState::spawn_damage_wall(AssetRef_s<DamageWallData> data, FixVec3 position,
                                                                  FixVec2 size, Fix angle)
{
    const std::shared_ptr<DamageWallData> definition = data.get();
    if (!definition || String::IsNullOrEmpty(definition->spriteRef.Path())) return nullptr;
    auto wall = place(*this, std::make_shared<DamageWallInstance>(), definition->spriteRef.Path(), position);
    wall->dataRef = data;
    wall->size = size;
    wall->angle = angle;
    return wall;
}

// Creates the object at full life, applies what its spawner adds and puts its linked hazard beside
// it. A spawnerId of -1 gives an object without flip or zone.
std::shared_ptr<DestroyableObjectInstance> LevelState::spawn_destroyable_object(
    AssetRef_s<DestroyableObjectData> data, FixVec3 position, int32_t spawnerId)
{
    const std::shared_ptr<DestroyableObjectData> definition = definition_or_none(data);
    if (!definition) return missing_data("LevelState_spawn_destroyable_object", data.Path(), "DestroyableObjectData");
    auto object = place(*this, std::make_shared<DestroyableObjectInstance>(), definition->spriteRef.Path(), position);
    object->dataRef = data;
    object->life = definition->maxLife;
    object->spawnerId = spawnerId;
    start_default_animation(*object->sprite);
    const std::shared_ptr<LevelData> level = levelDataRef.get();
    const std::shared_ptr<LevelObject::PhysicalObjectSpawner> spawner =
        spawnerId >= 0 && level ? utils::try_get_or_clamp_index_at(level->_destroyableSpawnerArray, spawnerId) : nullptr;
    if (spawner) {
        // Must precede the hazard offset further down, which is mirrored by the object's
        // direction.
        if (spawner->flipX) object->change_direction(Fix::from_int(-1));
        // A spawner without a zone to activate names no zone, not every unnamed one.
        const std::shared_ptr<DecorData> decor = String::IsNullOrEmpty(spawner->zoneToActivate) ? nullptr : game::Decor();
        // Switches off each zone that has the name, since several may share it. At level start
        // this works because initialize has already written the zones' default state; the other
        // way round, the defaults would overwrite it.
        if (decor)
            for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
                if (zone->Name() == spawner->zoneToActivate && zone->_globalIndex >= 0 &&
                    zone->_globalIndex < utils::get_count(zoneInstanceArray))
                    zoneInstanceArray[zone->_globalIndex].inactive = true;
    }
    if (!String::IsNullOrEmpty(definition->hazardToTriggerWhenDestroyed.Path())) {
        // The x offset follows the facing: an offset of 2 on an object facing -1 puts the hazard 2
        // to the left. The hazard is spawned now, together with the object, and just its uid is
        // kept. When it cannot be created, hazardUid stays unset.
        const FixVec3 offset(definition->hazardOffset.x * object->get_Direction(), definition->hazardOffset.y,
                             definition->hazardOffset.z);
        if (const auto hazard = spawn_hazard(definition->hazardToTriggerWhenDestroyed, position + offset, -1, -1))
            object->hazardUid = hazard->uid;
    }
    return object;
}

// Takes data and position from the spawner at this index, and adds the pickup and the screen flag
// after creation, as the other overload does not set them.
std::shared_ptr<DestroyableObjectInstance> LevelState::spawn_destroyable_object(int32_t spawnerIndex)
{
    const std::shared_ptr<LevelData> level = levelDataRef.get();
    const std::shared_ptr<LevelObject::PhysicalObjectSpawner> spawner =
        level ? utils::try_get_or_clamp_index_at(level->_destroyableSpawnerArray, spawnerIndex) : nullptr;
    if (!spawner) return nullptr;
    auto object = spawn_destroyable_object(spawner->objectDataRef, ground(spawner->position), spawnerIndex);
    if (!object) return nullptr;
    object->pickupDataRef = spawner->pickupDataRef;
    // Marks the object as having been on screen already, which is how a spawner asks for it to be
    // active outside the view.
    if (spawner->activeOutsideOfTheScreen) object->hasEnteredTheScreenOnce = true;
    return object;
}

std::shared_ptr<BallInstance> LevelState::spawn_ball(AssetRef_s<BallData> data, FixVec3 position, Fix velocity)
{
    const std::shared_ptr<BallData> definition = data.get();
    // Raised before placing, so that the previous positions include the fixture height as well. A
    // ball at height 0 with a fixture height of 0.5 starts at 0.5.
    if (definition) position.y = position.y + definition->fixtureHeight;
    auto ball = place(*this, std::make_shared<BallInstance>(), definition ? definition->sprite.Path() : String(), position);
    ball->dataRef = data;
    ball->velocity = velocity;
    ball->teamId = teamOfObjects;
    start_default_animation(*ball->sprite);
    return ball;
}

std::shared_ptr<RobotInstance> LevelState::spawn_robot(AssetRef_s<RobotData> data, FixVec3 position)
{
    if (data.IsNull()) return nullptr;
    // The list count is read before the robot is added, so it equals the robot's index in
    // robotList: 0 for the first, 1 for the second. Robots are kept in that list and are not
    // passed through place().
    auto robot = std::make_shared<RobotInstance>(data.Path(), position, robotList.Count(), *this);
    robotList.Add(robot);
    return robot;
}

// A positive spawnDuration starts the object in the spawning state with that timer; zero or less
// makes it idle at once.
std::shared_ptr<ActivableInstance> LevelState::spawn_activable(AssetRef_s<ActivableData> data, FixVec3 position,
                                                               int32_t spawnDuration, int32_t activableSpawnerIndex)
{
    const std::shared_ptr<ActivableData> definition = data.get();
    auto activable = place(*this, std::make_shared<ActivableInstance>(), definition ? definition->sprite.Path() : String(),
                           position);
    activable->dataRef = data;
    activable->teamId = teamOfObjects;
    activable->spawnerId = activableSpawnerIndex;
    activable->bonusId = -1;
    activable->deactivateTimer = -1;
    // Started before the state is chosen, so a sprite without a "spawning" animation keeps showing
    // "idle" while its spawn timer is set.
    start_animation(*activable->sprite, "idle");
    if (spawnDuration > 0) {
        activable->spawnTimer = spawnDuration;
        activable->state = ActivableInstance::StateEnum::spawning;
        start_animation(*activable->sprite, "spawning", AnimatedSprite::AnimationMode::OneShot);
    } else {
        activable->state = ActivableInstance::StateEnum::idle;
    }
    const std::shared_ptr<LevelData> level = levelDataRef.get();
    if (activableSpawnerIndex >= 0 && level)
        if (const auto spawner = utils::try_get_or_clamp_index_at(level->_activableSpawnerArray, activableSpawnerIndex))
            activable->sprite->flipX = spawner->flipX;
    return activable;
}

// Loops by index where the spawned object remembers its spawner, and by element where it does not.
// Character spawners get their visual here, not their characters.
void LevelState::spawn_level_start_objects(LevelData& data)
{
    const LevelLinks& links = level_links::get();
    for (const std::shared_ptr<LevelObject::PickupSpawner>& spawner : data._pickupSpawnerArray)
        if (spawner->spawnAtMapStart && links.should_spawn(*this, *spawner)) spawn_pickup(*spawner, ground(spawner->position));
    for (int32_t i = 0; i < data._destroyableSpawnerArray.Length(); ++i) {
        const LevelObject::PhysicalObjectSpawner& spawner = *data._destroyableSpawnerArray[i];
        if (spawner.spawnAtMapStart && links.should_spawn(*this, spawner)) spawn_destroyable_object(i);
    }
    for (int32_t i = 0; i < data._hazardSpawnerArray.Length(); ++i) {
        const LevelObject::HazardSpawner& spawner = *data._hazardSpawnerArray[i];
        // Hazards that wait for a trigger are left out of the level start.
        if (!spawner.useTrigger && links.should_spawn(*this, spawner))
            spawn_hazard(spawner.objectDataRef, ground(spawner.position), i, -1);
    }
    for (const std::shared_ptr<LevelObject::BallSpawner>& spawner : data._ballSpawnerArray)
        if (links.should_spawn(*this, *spawner)) spawn_ball(spawner->ballDataRef, ground(spawner->position), spawner->velocityAtStart);
    for (const std::shared_ptr<LevelObject::DamageWallSpawner>& spawner : data._damageWallSpawnerArray)
        if (links.should_spawn(*this, *spawner))
            spawn_damage_wall(spawner->wallDataRef, ground(spawner->position), spawner->size, spawner->angle);
    for (int32_t i = 0; i < data._characterSpawnerArray.Length(); ++i) {
        const LevelObject::CharacterSpawner& spawner = *data._characterSpawnerArray[i];
        // Visuals are placed without asking should_spawn. They carry i as characterSpawnerId,
        // which lets spawn_npc find them later and play "Spawn".
        if (String::IsNullOrEmpty(spawner.visualDataRef.Path())) continue;
        // Just behind the spawner's point and below the ground.
        const FixVec3 below(spawner.position.x, Fix(-39321), -(spawner.position.y + Fix(39321)));
        spawn_hazard(spawner.visualDataRef, below, -1, i);
    }
    for (int32_t i = 0; i < data._activableSpawnerArray.Length(); ++i) {
        const std::shared_ptr<LevelObject::ActivableSpawner>& spawner = data._activableSpawnerArray[i];
        if (String::IsNullOrEmpty(spawner->dataRef.Path()) || !links.should_spawn(*this, *spawner)) continue;
        const std::shared_ptr<ActivableData> activable = spawner->dataRef.get();
        // A condition must come back positive for the object to appear; an activable without a
        // condition just spawns. The context carries the spawner, so the condition can refer to
        // it.
        if (activable && activable->spawnAtLevelStartCondition) {
            FunctionContext_s context(spawner);
            links.execute(*activable->spawnAtLevelStartCondition, context);
            if (context.result != FunctionResultEnum::positive) continue;
        }
        // The duration of -1 skips the spawning state, so these objects are idle from the first
        // frame.
        spawn_activable(spawner->dataRef, ground(spawner->position), -1, i);
    }
}
