// The destroyable kinds: spawning them from their spawners or at the body
// that runs the command, making those of spawners leave through their
// despawn animation, and marking every one as not yet seen.
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "gameplay/scripting/script_text.h"
#include "schema/commands/spawn_commands.h"

namespace scripting {
namespace {

using Spawner = LevelObject::PhysicalObjectSpawner;

// Scans the level's physical object list and stops at the first match; objects of other types fail
// the cast and are passed over. Neither life nor the despawn flag is looked at, so a destroyable
// still playing its way out keeps counting for as long as it stays in the list.
bool has_destroyable_of(const LevelState& level, int32_t spawnerId)
{
    for (const std::shared_ptr<PhysicalObjectBase>& object : level.physicalObjectList)
        if (const auto* destroyable = dynamic_cast<const DestroyableObjectInstance*>(object.get()))
            if (destroyable->spawnerId == spawnerId) return true;
    return false;
}

// Shared by both ways of spawning, so a destroyable gets the same speed and blow setting whether
// it came from a spawner or from the body. A false willBlow leaves the object's own state alone
// instead of clearing it.
void prime(DestroyableObjectInstance& destroyable, FixVec3 speed, bool willBlow)
{
    destroyable.speed = speed;
    if (willBlow) destroyable.set_will_blow();
}

// Spawners are named relative to a level object; run by anything else (a
// destroyable's or a character's own command) only the one at the body
// spawns, so no level object is no fault here.
void run_spawn_destroyable(FunctionData::spawn_destroyable& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    if (context.levelObject) {
        for (const std::shared_ptr<Spawner>& spawner : level_refs::get_array(kind.spawnerRef, context, "spawn_destroyable")) {
            const int32_t id = spawner->_globalTypeSpecificId;
            // The id both identifies the spawner in the scan and tells the level what to spawn. A
            // spawner that is skipped or yields nothing does not stop the ones after it.
            if (kind.skipExisting && has_destroyable_of(*level, id)) continue;
            const std::shared_ptr<DestroyableObjectInstance> destroyable = level->spawn_destroyable_object(id);
            if (!destroyable) continue;
            // The height replaces the y the object was spawned with; it is not added to it. The x
            // and z stay as the spawn set them.
            destroyable->sprite->position.y = kind.height;
            prime(*destroyable, kind.speed, kind.setWillBlow);
        }
    }
    // Reached after the spawner loop as well, so one command can spawn from its spawners and at
    // the body in the same run.
    if (is_blank(kind.destroyableData.Path()) || context.body == nullptr) return;
    const PhysicalObjectBase& body = *context.body;
    // The x offset is mirrored by the body's direction: with direction -1 and an offset of 2 the
    // object appears at the body's x minus 2. Height and depth offsets are not mirrored.
    const FixVec3 at = body.sprite->position + FixVec3(kind.offset.x * body.get_Direction(), kind.offset.y, kind.offset.z);
    if (const auto destroyable = level->spawn_destroyable_object(kind.destroyableData, at, -1))
        prime(*destroyable, kind.speed, kind.setWillBlow);
}

// Compares pointers, not ids or contents, so both sides must refer to the same spawner objects of
// the loaded level data.
bool is_one_of(const std::shared_ptr<Spawner>& spawner, const Array<std::shared_ptr<Spawner>>& spawners)
{
    for (const std::shared_ptr<Spawner>& named : spawners)
        if (named == spawner) return true;
    return false;
}

// Marks matching destroyables to leave and removes nothing itself, so the list keeps its size
// while it is walked. Destroyables with a negative spawnerId have no spawner to match and stay.
void run_despawn_destroyable(FunctionData::despawn_destroyable& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const std::shared_ptr<LevelData> data = game::LevelData();
    if (!level || !data) return;
    const Array<std::shared_ptr<Spawner>>& spawners = level_refs::get_array(kind.destroyableRef, context, "despawn_destroyable");
    if (spawners.Length() == 0) return;
    static const String despawn("Despawn");
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList) {
        auto* destroyable = dynamic_cast<DestroyableObjectInstance*>(object.get());
        if (destroyable == nullptr || destroyable->spawnerId < 0) continue;
        // The instance keeps just an index, so the spawner is first fetched from the level data
        // and then looked for among the named ones.
        if (!is_one_of(utils::try_get_or_clamp_index_at(data->_destroyableSpawnerArray, destroyable->spawnerId), spawners)) continue;
        destroyable->sprite->play_animation_if_exists(despawn, false, true, true, Fix());
        // Set after the play call so that it applies to the animation now current. The removal
        // flag below waits for that animation's end, which a looping one would not give.
        destroyable->sprite->Mode = AnimatedSprite::AnimationMode::OneShot;
        destroyable->despawnAfterAnim = true;
    }
}

// Covers destroyables with and without a spawner; position, life and speed are left as they are.
void run_reset_destroyables(FunctionData::reset_destroyables&, FunctionContext_s&)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const std::shared_ptr<PhysicalObjectBase>& object : level->physicalObjectList)
        if (auto* destroyable = dynamic_cast<DestroyableObjectInstance*>(object.get())) destroyable->hasEnteredTheScreenOnce = false;
}

}  // namespace

void add_destroyable_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::spawn_destroyable, run_spawn_destroyable>(table);
    set_kind<FunctionData::despawn_destroyable, run_despawn_destroyable>(table);
    set_kind<FunctionData::reset_destroyables, run_reset_destroyables>(table);
}

}  // namespace scripting
