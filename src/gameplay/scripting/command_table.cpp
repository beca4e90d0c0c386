/*
 * Builds the table that maps each kind of command to its handler and the set of callbacks through
 * which the level runs its scripting, then installs both. Each group of kinds writes its own
 * entries into one shared table, and the callbacks forward to the level, to the commands
 * themselves or to the survival code. install has to run before any level relies on either.
 */
#include "gameplay/scripting/command_table.h"

#include "core/utils_log.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_sequencer.h"

namespace scripting {
namespace {

// A spawned timeline whose reference names no timeline could never be
// finished by its own keyframes and would freeze the game for good: it is
// reported and dropped at once.
void update_spawned_timeline(LevelState& level, const std::shared_ptr<LevelObject>& object, int32_t& timer, int32_t& loops)
{
    if (auto timeline = std::dynamic_pointer_cast<LevelObject::Timeline>(object)) {
        level.update_timeline(timeline, timer, loops);
        return;
    }
    GameState& game = *game::state;
    utils::data_error("GameState.spawnedTimelineRef", "No timeline at " + game.spawnedTimelineRef.Path().str() + "; dropped.");
    // Reference, spawner uid and timer are cleared together, so that the next spawned timeline
    // does not start with leftovers of this one.
    game.spawnedTimelineRef = AssetRef_s<LevelObject>();
    game.characterUidThatSpawnedTimeline = 0;
    game.spawnedTimelineTimer = 0;
}

}  // namespace

function_kinds::Table command_table()
{
    // Starts out value-initialised, so a kind that no group below registers keeps its default
    // entry.
    function_kinds::Table table{};
    add_combinator_kinds(table);
    add_level_flow_kinds(table);
    add_level_condition_kinds(table);
    add_spawning_kinds(table);
    add_destroyable_kinds(table);
    add_reinforcement_kind(table);
    add_presentation_kinds(table);
    add_feedback_kinds(table);
    add_view_kinds(table);
    add_training_kinds(table);
    add_free_training_kind(table);
    add_character_movement_kinds(table);
    add_character_jump_kinds(table);
    add_character_control_kinds(table);
    add_player_walk_kinds(table);
    add_character_state_kinds(table);
    add_character_spawn_kinds(table);
    add_character_weapon_kinds(table);
    add_character_condition_kinds(table);
    add_objective_kind(table);
    return table;
}

LevelLinks scripting_level_links()
{
    LevelLinks links;
    // Member functions are wrapped in lambdas that take the object as an argument; free functions
    // with a fitting signature are assigned directly. The objective code adds its own links last.
    links.should_spawn = [](LevelState& level, const LevelObject& object) { return level.should_spawn(object); };
    links.execute = [](FunctionData& function, FunctionContext_s& context) { function.execute(context); };
    links.update_level_scripting = [](LevelState& level) { level.update_level_scripting(); };
    links.update_timeline = update_spawned_timeline;
    links.update_survival = survival::update_survival;
    add_objective_links(links);
    return links;
}

void install()
{
    function_kinds::install(command_table());
    level_links::install(scripting_level_links());
}

}  // namespace scripting
