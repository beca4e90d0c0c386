/*
 * Keeps the program's record types in two macro lists and expands them wherever types are defined
 * or registered. Both lists reach the reflection registry, but only the persisted one reaches the
 * protobuf model.
 */
#include "_VuvoViduVer/MetaGame/program/program_record_registration.h"

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_block.h"
#include "_VuvoViduVer/MetaGame/shell/game_dump.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/debug/progression_debug_screen.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The program's non-generic record types, listed once.
#define PROGRAM_RECORD_TYPES GameDump, GlobalLobbyStateEnum
// Described for the menus' selectors, never persisted.
#define PROGRAM_MENU_TYPES                                                                                           \
    program::DemoConfig, program::LobbyJoinScreen::Filters, program::LobbyJoinScreen::GameModeFilterEnum, \
        program::LobbyJoinScreen::DifficultyFilterEnum, program::RankEnum, program::ProgressionDebugScreen::Choice, \
        program::LegacyButtonChoice
// Expands the same lists as the registrations below, so a type added to one of them is defined and
// registered together.
KEX_DEFINE_TYPES(PROGRAM_RECORD_TYPES, PROGRAM_MENU_TYPES)

namespace program {

void register_program_record_types()
{
    reflection::register_types<PROGRAM_RECORD_TYPES>();
    reflection::register_types<PROGRAM_MENU_TYPES>();
}

void register_program_proto_types()
{
    // The menu types are left out here: they need a description for the selectors but no protobuf
    // form.
    register_proto_types<PROGRAM_RECORD_TYPES>();
}

}  // namespace program
