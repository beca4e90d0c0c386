/*
 * Fans two start-up calls out to the registration functions of the record families, one pass for
 * reflection and one for the protobuf type model. The types themselves are named in each family's
 * own source file; this code holds just the roll call, and no data or result passes between the
 * calls. Both passes name the same families in the same order and are kept in step by hand, so a
 * new family needs its header included above and one call in each function.
 */
#include "schema/schema_types.h"

#include "schema/asset_kind_registration.h"
#include "schema/bt_node_registration.h"
#include "schema/character_registration.h"
#include "schema/commands/command_registration.h"
#include "schema/decor/decor_registration.h"
#include "schema/extras_screen_registration.h"
#include "schema/feedback_registration.h"
#include "schema/font_registration.h"
#include "schema/gameplay_config_registration.h"
#include "schema/gui/gui_registration.h"
#include "schema/level_registration.h"
#include "schema/meta_game_config_registration.h"
#include "schema/meta_game_state_registration.h"
#include "schema/object_definition_registration.h"
#include "schema/online_records_registration.h"
#include "schema/replay_registration.h"
#include "schema/robot_registration.h"
#include "schema/save_game_registration.h"
#include "schema/settings_registration.h"
#include "schema/shared_enum_registration.h"
#include "schema/shell_records_registration.h"
#include "schema/sprite_registration.h"
#include "schema/survival/survival_registration.h"

// Families are not discovered automatically: one whose call is dropped from this list is no longer
// registered with reflection by this function, and the build still succeeds.
void register_schema_record_types()
{
    // The kinds the asset cache holds and the references persisted records make.
    register_asset_kind_record_types();
    // Record families of schema/.
    register_shell_record_types();
    register_settings_record_types();
    register_save_game_record_types();
    register_meta_game_config_record_types();
    register_feedback_record_types();
    // Covers the parts sprites are built from, such as quads, frames and boxes; SpriteData,
    // AnimatedSpriteData and SpriteDrawerData are not in this family's list.
    register_sprite_record_types();
    register_replay_record_types();
    register_extras_screen_record_types();
    register_meta_game_state_record_types();
    register_online_record_types();
    // Fighters, tuning, level-object definitions, behaviour trees and robots.
    register_character_record_types();
    register_gameplay_config_record_types();
    register_object_definition_record_types();
    register_bt_node_record_types();
    register_robot_record_types();
    // Levels, their decor and their scripting commands, survival.
    register_level_record_types();
    register_decor_record_types();
    register_command_record_types();
    register_survival_record_types();
    // GUI layouts, fonts and the enumerations they hold.
    register_shared_enum_record_types();
    register_font_record_types();
    // The GUI has no single entry point: the node and nine component groups each have their own
    // call, so a new group needs a line here and its counterpart in the protobuf pass.
    register_gui_node_record_types();
    register_gui_component_record_types();
    register_gui_text_component_record_types();
    register_gui_child_list_component_record_types();
    register_gui_sprite_component_record_types();
    register_gui_visibility_component_record_types();
    register_gui_color_component_record_types();
    register_gui_blink_component_record_types();
    register_gui_motion_component_record_types();
    register_gui_placement_component_record_types();
}

// Matching calls do not have to cover identical types: the shell family adds
// AssetRef_s<GraphicsConfigData> here, which its reflection list does not name.
void register_schema_proto_types()
{
    register_asset_kind_proto_types();
    // Record families of schema/.
    register_shell_proto_types();
    register_settings_proto_types();
    register_save_game_proto_types();
    register_meta_game_config_proto_types();
    register_feedback_proto_types();
    register_sprite_proto_types();
    register_replay_proto_types();
    register_extras_screen_proto_types();
    register_meta_game_state_proto_types();
    register_online_proto_types();
    // Fighters, tuning, level-object definitions, behaviour trees and robots.
    register_character_proto_types();
    register_gameplay_config_proto_types();
    register_object_definition_proto_types();
    register_bt_node_proto_types();
    register_robot_proto_types();
    register_level_proto_types();
    register_decor_proto_types();
    register_command_proto_types();
    register_survival_proto_types();
    // GUI layouts, fonts and the enumerations they hold.
    register_shared_enum_proto_types();
    register_font_proto_types();
    // Same ten GUI calls as in the reflection pass, node first, then the components.
    register_gui_node_proto_types();
    register_gui_component_proto_types();
    register_gui_text_component_proto_types();
    register_gui_child_list_component_proto_types();
    register_gui_sprite_component_proto_types();
    register_gui_visibility_component_proto_types();
    register_gui_color_component_proto_types();
    register_gui_blink_component_proto_types();
    register_gui_motion_component_proto_types();
    register_gui_placement_component_proto_types();
}
