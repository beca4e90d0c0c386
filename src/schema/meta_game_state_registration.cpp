/*
 * Registers the meta-game state family for reflection and for proto serialisation. One type list
 * feeds the definitions and both registration functions, so the two registrations cannot drift
 * apart.
 */
#include "schema/meta_game_state_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/game_mode.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_data.h"
#include "schema/meta_game_global_state.h"
#include "schema/player_state.h"
#include "schema/player_user_data.h"

// A new menu kind or family enumeration has to be added here as well as declared with its KEX
// macro in the header; otherwise neither function below registers it.
#define KEX_META_GAME_STATE_TYPES                                                                                    \
    MetaGameGlobalState, MetaGameGlobalState::Menu, MetaGameGlobalState::Menu::Loading,                             \
        MetaGameGlobalState::Menu::CharacterSelection, MetaGameGlobalState::Menu::Cutscene,                         \
        MetaGameGlobalState::Menu::MainMenu, MetaGameGlobalState::Menu::StageSummary,                               \
        MetaGameGlobalState::Menu::Video, MetaGameGlobalState::Menu::Credits,                                       \
        MetaGameGlobalState::Menu::SurvivalResult, online::SessionModeEnum, com_to_meta_game::EndSessionEnum,       \
        MenuScreen::SubmenuEnum, PlayerUserData, PlayerUserData::MenuEventEnum, PlayerState_s, GameMode

KEX_DEFINE_TYPES(KEX_META_GAME_STATE_TYPES)

void register_meta_game_state_record_types()
{
    reflection::register_types<KEX_META_GAME_STATE_TYPES>();
}

void register_meta_game_state_proto_types()
{
    // The same list as for the record types, so both registrations cover the same family.
    register_proto_types<KEX_META_GAME_STATE_TYPES>();
}
