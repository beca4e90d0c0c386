/*
 * Defines GameDump and GlobalLobbyStateEnum as types and registers them with reflection and the
 * protobuf model. One macro list feeds all three uses, so they cannot drift apart.
 */
#include "_VuvoViduVer/MetaGame/program_record_registration.h"

#include "_VuvoViduVer/MetaGame/game_dump.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The program's non-generic record types, listed once.
#define PROGRAM_RECORD_TYPES GameDump, GlobalLobbyStateEnum
KEX_DEFINE_TYPES(PROGRAM_RECORD_TYPES)

namespace program {

void register_program_record_types()
{
    reflection::register_types<PROGRAM_RECORD_TYPES>();
}

void register_program_proto_types()
{
    register_proto_types<PROGRAM_RECORD_TYPES>();
}

}  // namespace program
