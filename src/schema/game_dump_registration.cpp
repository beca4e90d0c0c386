#include "schema/game_dump_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/replay_data.h"

KEX_DEFINE_TYPES(online::ReplayData)

void register_game_dump_record_types()
{
    reflection::register_types<online::ReplayData>();
}

void register_game_dump_proto_types()
{
    register_proto_types<online::ReplayData>();
}
