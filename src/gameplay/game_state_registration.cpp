#include "gameplay/game_state_registration.h"

#include "gameplay/game_state.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/sprite_data.h"

// The family's non-generic record types, listed once.
#define GAME_STATE_FAMILY_TYPES GameState, GameState::InternalPlayerState_s, LevelState
KEX_DEFINE_TYPES(GAME_STATE_FAMILY_TYPES)

void register_game_state_record_types()
{
    reflection::register_types<GAME_STATE_FAMILY_TYPES>();
}

void register_game_state_proto_types()
{
    register_proto_types<GAME_STATE_FAMILY_TYPES>();
}
