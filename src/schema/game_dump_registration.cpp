/*
 * Names four record types kept in a game dump and registers them twice, once for reflection and
 * once for protobuf storage.
 */
#include "schema/game_dump_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/meta_game_global_state.h"
#include "schema/online_records.h"

// The three type lists in this file match; a new record goes into all of them.
KEX_DEFINE_TYPES(MachineId_s, online::GlobalModeEnum, online::PlayerSlot, MetaGameGlobalState)

void register_game_dump_record_types()
{
    reflection::register_types<MachineId_s, online::GlobalModeEnum, online::PlayerSlot, MetaGameGlobalState>();
}

void register_game_dump_proto_types()
{
    register_proto_types<MachineId_s, online::GlobalModeEnum, online::PlayerSlot, MetaGameGlobalState>();
}
