/*
 * Registers the versus mode and its state enum for reflection and for proto storage; both types
 * are named in the define list and in each register function, so the three lists are changed
 * together.
 */
#include "_VuvoViduVer/MetaGame/game_mode_registration.h"

#include "_VuvoViduVer/MetaGame/game_mode_versus.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

KEX_DEFINE_TYPES(GameMode::Versus, GameMode::Versus::StateEnum)

void register_game_mode_record_types()
{
    reflection::register_types<GameMode::Versus, GameMode::Versus::StateEnum>();
}

void register_game_mode_proto_types()
{
    register_proto_types<GameMode::Versus, GameMode::Versus::StateEnum>();
}
