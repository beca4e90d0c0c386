// The level-flow actions: scenes, level transitions, pushes and pops,
// timelines and triggers switched by script, the session mode and the
// simulation's global tunables.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "gameplay/scripting/level_refs.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/spawn_commands.h"

namespace scripting {
namespace {

// Commands defined as data reach a matching run function here, which mostly writes a few fields of
// the shared game::state or of the active LevelState. Many of these writes only leave a request or
// a setting for code that reads it afterwards. Handlers that name level objects first resolve the
// reference through level_refs, then use each object's _globalTypeSpecificId as an index into the
// level's instance arrays. A missing game state, level or instance makes a handler do nothing, so
// scripts can run where no level is active. add_level_flow_kinds binds the handlers to their kinds
// and has to run on a table before it can dispatch them.
template <class Instance>
Instance* instance_at(Array<Instance>& instances, int32_t id)
{
    return !instances.is_null() && id >= 0 && id < instances.Length() ? &instances[id] : nullptr;
}

void run_pop_level(FunctionData::pop_level&, FunctionContext_s&)
{
    if (game::state) game::state->_shouldPopLevel = true;
}

// The level to spawn is recorded before the return position is resolved, so a reference that names
// nothing still leaves the request in place. In that case returnSpawnGridId keeps its earlier
// value.
void run_spawn_level(FunctionData::spawn_level& kind, FunctionContext_s& context)
{
    if (!game::state) return;
    game::state->_levelToSpawn = kind.levelDataRef;
    const auto grid = level_refs::try_get_first(kind.returnSpawnPosRef, context, "spawn_level");
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (grid && level) level->returnSpawnGridId = grid->_globalTypeSpecificId;
}

void run_next_scene(FunctionData::next_scene&, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState()) level->goto_next_scene();
}

void run_transition(FunctionData::transition&, FunctionContext_s&)
{
    if (game::state) game::state->ask_transition_to_next_level();
}

void run_police_attack_transition_out_start(FunctionData::police_attack_transition_out_start&, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState()) level->start_police_attack_transition_out();
}

void run_end_challenge(FunctionData::end_challenge&, FunctionContext_s&)
{
    if (game::state) game::state->challengeIsOver = true;
}

// Needs a character in the context, because its uid is stored as the owner of the timeline. A
// command run without one changes nothing, and a second spawn overwrites the owner, reference and
// timer of the first.
void run_spawn_timeline(FunctionData::spawn_timeline& kind, FunctionContext_s& context)
{
    if (!game::state || context.character == nullptr) return;
    game::state->characterUidThatSpawnedTimeline = context.character->uid;
    game::state->spawnedTimelineRef = kind.timelineRef;
    game::state->spawnedTimelineTimer = 0;
}

// Clears all three fields that run_spawn_timeline fills, whichever character runs it: the uid goes
// back to 0 and the reference becomes empty.
void run_finish_spawned_timeline(FunctionData::finish_spawned_timeline&, FunctionContext_s&)
{
    if (!game::state) return;
    game::state->characterUidThatSpawnedTimeline = 0;
    game::state->spawnedTimelineRef = AssetRef_s<LevelObject>();
    game::state->spawnedTimelineTimer = 0;
}

void run_timeline_set_active(FunctionData::timeline_set_active& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& timeline : level_refs::get_array(kind.timelinesRef, context, "timeline_set_active")) {
        // The id comes from level data and the array from the running level, so the lookup is
        // bounds-checked and an id with no instance is skipped while the rest of the list is still
        // handled.
        TimelineInstance_s* instance = instance_at(level->timelineInstanceArray, timeline->_globalTypeSpecificId);
        if (instance == nullptr) continue;
        instance->active = kind.value;
        // The reset does not depend on the new active value: value false with reset true stops a
        // timeline and rewinds it, while value true without reset resumes it at the time where it
        // stopped.
        if (kind.reset) {
            instance->time = 0;
            instance->loopCount = 0;
        }
    }
}

void run_timeline_set_time(FunctionData::timeline_set_time& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& timeline : level_refs::get_array(kind.timelinesRef, context, "timeline_set_time"))
        if (TimelineInstance_s* instance = instance_at(level->timelineInstanceArray, timeline->_globalTypeSpecificId))
            instance->time = kind.value;
}

// The instance stores the opposite flag, hence the negation. The triggered flag is left alone, so
// switching a trigger back on does not make one that has already fired run again.
void run_set_character_trigger_active(FunctionData::set_character_trigger_active& kind, FunctionContext_s& context)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return;
    for (const auto& trigger : level_refs::get_array(kind.trigger, context, "set_character_trigger_active"))
        if (TriggerInstance_s* instance = instance_at(level->characterTriggerInstanceArray, trigger->_globalTypeSpecificId))
            instance->notActive = !kind.value;
}

void run_set_session_mode(FunctionData::set_session_mode& kind, FunctionContext_s&)
{
    if (!game::state) return;
    GameState& game = *game::state;
    game.mode = kind.mode;
    const bool cinematic = kind.mode == GameSessionModeEnum::cinematic || kind.mode == GameSessionModeEnum::cinematicWithAi;
    // Leaving the cinematic modes turns player collisions back on whatever
    // deactivatePlayerCollisions says, so a cinematic that disabled them cannot leak that setting
    // into play.
    if (!cinematic) {
        game.cinematicPlayerCollisionsEnabled = true;
        return;
    }
    game.cinematicPlayerCollisionsEnabled = !kind.deactivatePlayerCollisions;
    for (auto players = game::PlayerCharacters().GetEnumerator(); players.MoveNext();) {
        const std::shared_ptr<Character> player = players.Current();
        // Commands are reset in both cinematic modes, so input given before the switch is not
        // carried into it. The horizontal speed is cleared only when collisions are off, and
        // speed.y is kept, so a player in the air keeps the vertical motion.
        if (player->controller) player->controller->ResetCommands();
        if (kind.deactivatePlayerCollisions) {
            player->speed.x = Fix();
            player->speed.z = Fix();
        }
    }
}

void run_set_emergency_teleport(FunctionData::set_emergency_teleport& kind, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState()) level->emergencyTeleportEnabled = kind.value;
}

// Replaces the level's force instead of adding to it, so repeating the command does not build it
// up.
void run_set_constant_force(FunctionData::set_constant_force& kind, FunctionContext_s&)
{
    if (const std::shared_ptr<LevelState> level = game::get_LevelState()) level->constantForce = kind.force;
}

void run_set_simulation_speed_factor(FunctionData::set_simulation_speed_factor& kind, FunctionContext_s&)
{
    if (game::state) game::state->speedFactor = kind.factor;
}

void run_set_gravity(FunctionData::set_gravity& kind, FunctionContext_s&)
{
    if (!game::state) return;
    game::state->gravityMultiplier = kind.multiplier;
    // The authored speed is stored as a sixtieth of its value: 30 becomes 0.5. Fix arithmetic
    // keeps the fraction that an integer division would drop.
    game::state->gravityMultiplierSpeed = kind.multiplierSpeed / Fix::from_int(60);
}

}  // namespace

// Each line pairs a command type with its handler at compile time. A new kind needs its own line
// here as well as a run function.
void add_level_flow_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::pop_level, run_pop_level>(table);
    set_kind<FunctionData::spawn_level, run_spawn_level>(table);
    set_kind<FunctionData::next_scene, run_next_scene>(table);
    set_kind<FunctionData::transition, run_transition>(table);
    set_kind<FunctionData::police_attack_transition_out_start, run_police_attack_transition_out_start>(table);
    set_kind<FunctionData::end_challenge, run_end_challenge>(table);
    set_kind<FunctionData::spawn_timeline, run_spawn_timeline>(table);
    set_kind<FunctionData::finish_spawned_timeline, run_finish_spawned_timeline>(table);
    set_kind<FunctionData::timeline_set_active, run_timeline_set_active>(table);
    set_kind<FunctionData::timeline_set_time, run_timeline_set_time>(table);
    set_kind<FunctionData::set_character_trigger_active, run_set_character_trigger_active>(table);
    set_kind<FunctionData::set_session_mode, run_set_session_mode>(table);
    set_kind<FunctionData::set_emergency_teleport, run_set_emergency_teleport>(table);
    set_kind<FunctionData::set_constant_force, run_set_constant_force>(table);
    set_kind<FunctionData::set_simulation_speed_factor, run_set_simulation_speed_factor>(table);
    set_kind<FunctionData::set_gravity, run_set_gravity>(table);
}

}  // namespace scripting
