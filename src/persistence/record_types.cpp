#include "persistence/record_types.h"

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/contact_point.h"
#include "core/easings.h"
#include "core/ellipse.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_ellipse.h"
#include "core/fix_modifier.h"
#include "core/int_vec.h"
#include "core/random_generator.h"
#include "core/rect.h"
#include "core/utils_checks.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/vec4.h"
#include "core/zone.h"
#include "persistence/asset_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "platform/store_registration.h"
#include "schema/bt_node_registration.h"
#include "schema/character_registration.h"
#include "schema/commands/command_registration.h"
#include "schema/decor/decor_registration.h"
#include "schema/feedback_registration.h"
#include "schema/sprite_registration.h"
#include "schema/font_registration.h"
#include "schema/replay_registration.h"
#include "schema/meta_game_state_registration.h"
#include "schema/online_records_registration.h"
#include "schema/gameplay_config_registration.h"
#include "schema/gui/gui_registration.h"
#include "schema/level_registration.h"
#include "schema/meta_game_config_registration.h"
#include "schema/object_definition_registration.h"
#include "schema/robot_registration.h"
#include "schema/save_game_registration.h"
#include "schema/settings_registration.h"
#include "schema/shared_enum_registration.h"
#include "schema/shell_records_registration.h"
#include "schema/survival/survival_registration.h"

KEX_DEFINE_TYPES(Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, FixEllipse_s, Zone_s, ContactPoint_s,
                 ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum)
KEX_DEFINE_TYPES(Vec2, Vec3, Vec4, IntVec2, IntVec3, Rect_s, IntRect_s, BoundingBox2d_s, Ellipse_s, Color_s,
                 utils::ComparisonEnum, utils::BoolOverrideEnum)

void register_all_record_types()
{
    // Core value records.
    reflection::register_types<Fix, FixVec2, FixVec3, FixBoundingBox2d_s, FixBoundingBox3d_s, FixEllipse_s, Zone_s,
                               ContactPoint_s, ValueModificationEnum, FixModifier_s, RandomGenerator, CurveKeyTypeEnum>();
    // Presentation value records.
    reflection::register_types<Vec2, Vec3, Vec4, IntVec2, IntVec3, Rect_s, IntRect_s, BoundingBox2d_s, Ellipse_s, Color_s,
                               utils::ComparisonEnum, utils::BoolOverrideEnum>();
    // Asset identity, references, the asset cache's kinds and records.
    register_asset_record_types();
    // Record families of schema/.
    register_shell_record_types();
    register_settings_record_types();
    register_save_game_record_types();
    register_meta_game_config_record_types();
    register_feedback_record_types();
    register_sprite_record_types();
    register_replay_record_types();
    register_meta_game_state_record_types();
    register_online_record_types();
    register_store_record_types();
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
    register_gui_instance_record_types();
}
