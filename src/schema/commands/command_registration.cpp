#include "schema/commands/command_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/commands/command_kinds.h"

// The root, the enumerations and records the kinds hold, the command
// instances; then the 113 kinds by number.
#define KEX_COMMAND_TYPES \
    FunctionData, FunctionData::chr_throw_weapon::DropType, FunctionData::chr_set_invincible_timer::TypeEnum, \
    FunctionData::chr_force_move::TargetTypeEnum, FunctionData::chr_jump_to_safe_place::DirectionEnum, \
    FunctionData::wait_objective::CommandEnum, FunctionData::wait_objective::Objective, \
    FunctionData::spawn_character::ChoiceModeEnum, FunctionData::play_feedback::PlayPositionEnum, \
    FunctionData::set_display_train_warning::WarningEnum, GameSessionModeEnum, OnboardingTutorialModeEnum, \
    GameModeEnum, FunctionInstance, FunctionData::wait_objective::Instance, FunctionData::chr_modify_speed, \
    FunctionData::select_character, FunctionData::multiple, FunctionData::spawn_character, \
    FunctionData::chr_throw_grabbed_character, FunctionData::chr_turn, FunctionData::chr_turn_grabbed_character, \
    FunctionData::all_characters_spawned_and_killed, FunctionData::set_music, FunctionData::transition, \
    FunctionData::and_, FunctionData::or_, FunctionData::check_camera_trigger, FunctionData::check_custom_trigger, \
    FunctionData::check_character_trigger, FunctionData::not_, FunctionData::timeline_is_active, \
    FunctionData::timeline_set_active, FunctionData::timeline_set_time, FunctionData::set_camera, \
    FunctionData::set_session_mode, FunctionData::count_ennemies, FunctionData::chr_throw_weapon, \
    FunctionData::timeline_is_finished, FunctionData::play_feedback, FunctionData::chr_freeze_everything_else, \
    FunctionData::chr_spawn_projectile, FunctionData::chr_set_invincible_timer, FunctionData::chr_players_auto_goto, \
    FunctionData::chr_force_move, FunctionData::play_anim_on_decor_object, FunctionData::next_scene, \
    FunctionData::spawn_particle, FunctionData::police_attack_transition_out_start, FunctionData::pop_level, \
    FunctionData::launch_cutscene, FunctionData::end_challenge, FunctionData::deactivate_freeze_effect, \
    FunctionData::spawn_timeline, FunctionData::finish_spawned_timeline, FunctionData::check_destroyables_destroyed, \
    FunctionData::spawn_reinforcements, FunctionData::set_decor_state_step, FunctionData::displacement_toward_target, \
    FunctionData::spawn_hazard, FunctionData::check_enemy_life, FunctionData::kill_all_enemies, \
    FunctionData::set_simulation_speed_factor, FunctionData::chr_force_falling, FunctionData::chr_force_gravity_coef, \
    FunctionData::set_camera_offset, FunctionData::set_boss_mode, FunctionData::chr_change_floor_height, \
    FunctionData::chr_set_phase, FunctionData::spawn_level, FunctionData::hazard_play_hit, \
    FunctionData::set_camera_scrolling_direction, FunctionData::chr_set_stance, FunctionData::chr_spawn_weapon, \
    FunctionData::spawn_damage, FunctionData::spawn_robot, FunctionData::post_audio_event, \
    FunctionData::chr_set_parry, FunctionData::set_decor_zone_active, FunctionData::chr_spawn_npc, \
    FunctionData::chr_spawn_damage_area, FunctionData::chr_control_weapons, FunctionData::chr_jump_to_target, \
    FunctionData::set_display_train_warning, FunctionData::set_gravity, FunctionData::spawn_pickup, \
    FunctionData::spawn_destroyable, FunctionData::count_pickups, FunctionData::chr_check_phase, \
    FunctionData::chr_players_teleport, FunctionData::chr_set_friction_coef, FunctionData::chr_set_stamina_regen, \
    FunctionData::chr_goto, FunctionData::on_hole_spawned, FunctionData::set_boss_end_1, \
    FunctionData::set_boss_end_2, FunctionData::set_boss_end_3, FunctionData::chr_jump_to_safe_place, \
    FunctionData::set_constant_force, FunctionData::wait_for_timeline_time, FunctionData::stop_feedback, \
    FunctionData::chr_reset_dynamic_displacement, FunctionData::chr_set_character_on_ground, \
    FunctionData::set_achievement, FunctionData::set_character_trigger_active, FunctionData::chr_enable_air_grab, \
    FunctionData::reset_destroyables, FunctionData::display_go, FunctionData::set_robot_parts_feedback, \
    FunctionData::chr_check_stance, FunctionData::set_robot_active, FunctionData::force_onboarding_tutorial_mode, \
    FunctionData::set_emergency_teleport, FunctionData::chr_heal, FunctionData::wait_objective, \
    FunctionData::spawn_training_character, FunctionData::set_training_options, FunctionData::set_training_cleared, \
    FunctionData::chr_check_life, FunctionData::chr_check_alt_move, FunctionData::chr_hit, \
    FunctionData::remove_weapons, FunctionData::set_decor_tag, FunctionData::check_decor_condition, \
    FunctionData::check_game_mode, FunctionData::has_double_as_player, FunctionData::chr_set_auto_destruct_timer, \
    FunctionData::despawn_destroyable

KEX_DEFINE_TYPES(KEX_COMMAND_TYPES)

void register_command_record_types()
{
    reflection::register_types<KEX_COMMAND_TYPES>();
}

void register_command_proto_types()
{
    register_proto_types<KEX_COMMAND_TYPES>();
}
