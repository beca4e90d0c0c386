#pragma once
// The bodies of the command kinds that the simulation runs, gathered into
// the table FunctionData::execute dispatches through (schema/
// function_kind_table.h), and the level scripting entries of the level
// update's table (gameplay/level_links.h). The program installs both at
// start-up; tests of the simulation install them the same way.
//
// Each family file adds its kinds with set_kind, which files a body under
// the number the kind is stored with. Kinds not in the table raise
// NotImplementedException naming them when run.

#include "gameplay/function_context.h"
#include "gameplay/level_links.h"
#include "persistence/type_of.h"
#include "schema/function_data.h"
#include "schema/function_kind_table.h"

namespace scripting {

function_kinds::Table command_table();
LevelLinks scripting_level_links();
// Installs both tables (start-up, or a test's set-up).
void install();

template <class Kind, void (*Body)(Kind&, FunctionContext_s&)>
void set_kind(function_kinds::Table& table)
{
    table[static_cast<size_t>(type_of<Kind>()->subclassTag)] = [](FunctionData& function, FunctionContext_s& context) {
        Body(static_cast<Kind&>(function), context);
    };
}

// The families' parts of the table.
void add_combinator_kinds(function_kinds::Table& table);
void add_level_flow_kinds(function_kinds::Table& table);
void add_level_condition_kinds(function_kinds::Table& table);
void add_spawning_kinds(function_kinds::Table& table);
void add_destroyable_kinds(function_kinds::Table& table);
void add_reinforcement_kind(function_kinds::Table& table);
void add_presentation_kinds(function_kinds::Table& table);
void add_feedback_kinds(function_kinds::Table& table);
void add_view_kinds(function_kinds::Table& table);
void add_training_kinds(function_kinds::Table& table);
void add_free_training_kind(function_kinds::Table& table);
void add_character_movement_kinds(function_kinds::Table& table);
void add_character_jump_kinds(function_kinds::Table& table);
void add_character_control_kinds(function_kinds::Table& table);
void add_player_walk_kinds(function_kinds::Table& table);
void add_character_state_kinds(function_kinds::Table& table);
void add_character_spawn_kinds(function_kinds::Table& table);
void add_character_weapon_kinds(function_kinds::Table& table);
void add_character_condition_kinds(function_kinds::Table& table);
void add_objective_kind(function_kinds::Table& table);
// The objectives' side of the level links: training events reach the waiting objectives.
void add_objective_links(LevelLinks& links);

}  // namespace scripting
