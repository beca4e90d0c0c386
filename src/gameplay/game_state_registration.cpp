/*
 * Registers the game state, its per-player internal state, the level state and the camera with the
 * reflection registry, the state-hash walk and the protobuf type model. One macro list feeds all
 * of these, so a type added to it reaches each registration below, while the command types are
 * named only for the state hash.
 */
#include "gameplay/game_state_registration.h"

#include "gameplay/camera.h"
#include "gameplay/game_state.h"
#include "gameplay/state_hash_walk.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_data.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/objective_commands.h"
#include "schema/level_object.h"
#include "schema/sprite_data.h"

// The family's non-generic record types, listed once.
#define GAME_STATE_FAMILY_TYPES GameState, GameState::InternalPlayerState_s, LevelState, Camera
KEX_DEFINE_TYPES(GAME_STATE_FAMILY_TYPES)

void register_game_state_record_types()
{
    reflection::register_types<GAME_STATE_FAMILY_TYPES>();
    // The commands a level state holds by itself, for the state hash.
    register_state_hash_kinds<GAME_STATE_FAMILY_TYPES, FunctionData::count_ennemies, FunctionData::check_enemy_life,
                              FunctionData::wait_objective::Instance, FunctionData::chr_players_auto_goto::Instance>();
}

void register_game_state_proto_types()
{
    register_proto_types<GAME_STATE_FAMILY_TYPES>();
}
