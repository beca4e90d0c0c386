#include "schema/game_dump_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/game_dump.h"

KEX_DEFINE_TYPES(GameDump, GlobalLobbyStateEnum, online::ReplayData, GameState)

void register_game_dump_record_types()
{
    reflection::register_types<GameDump, GlobalLobbyStateEnum, online::ReplayData, GameState>();
}

void register_game_dump_proto_types()
{
    register_proto_types<GameDump, GlobalLobbyStateEnum, online::ReplayData, GameState>();
}
