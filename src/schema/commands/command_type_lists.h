/*
 * Names the command types in macros that each expand to a bare comma-separated list, with no comma
 * at the end, so a list can stand as template arguments or as the arguments of KEX_DEFINE_TYPES. A
 * group's list is used twice: its definition file expands it to define the descriptors, and
 * KEX_COMMAND_TYPES joins it to the others for the two register functions. A kind added to its
 * group's list therefore reaches both uses. Enumerations and instance types nested in a kind need
 * entries of their own. This header includes nothing, so the types must be declared before a list
 * is expanded.
 */
#pragma once
// The command family's types by group, for the family's registration and the
// group files that define their descriptors (one translation unit per group
// keeps each of them small to compile). Every type is in exactly one list:
// a missing one is a link error, one listed twice a duplicate symbol.

// The root, the session enumerations and the command instance.
#define KEX_COMMAND_ROOT_TYPES \
    FunctionData, GameSessionModeEnum, OnboardingTutorialModeEnum, GameModeEnum, FunctionInstance

// Character commands.
#define KEX_COMMAND_CHARACTER_TYPES \
    FunctionData::chr_throw_weapon::DropType, FunctionData::chr_set_invincible_timer::TypeEnum, \
    FunctionData::chr_force_move::TargetTypeEnum, FunctionData::chr_jump_to_safe_place::DirectionEnum, \
    FunctionData::chr_modify_speed, FunctionData::chr_throw_grabbed_character, FunctionData::chr_turn, \
    FunctionData::chr_turn_grabbed_character, FunctionData::chr_throw_weapon, \
    FunctionData::chr_freeze_everything_else, FunctionData::chr_spawn_projectile, \
    FunctionData::chr_set_invincible_timer, FunctionData::chr_players_auto_goto, \
    FunctionData::chr_players_auto_goto::Instance, FunctionData::chr_force_move, \
    FunctionData::chr_force_falling, FunctionData::chr_force_gravity_coef, \
    FunctionData::chr_change_floor_height, FunctionData::chr_set_phase, FunctionData::chr_set_stance, \
    FunctionData::chr_spawn_weapon, FunctionData::chr_set_parry, FunctionData::chr_spawn_npc, \
    FunctionData::chr_spawn_damage_area, FunctionData::chr_control_weapons, FunctionData::chr_jump_to_target, \
    FunctionData::chr_check_phase, FunctionData::chr_players_teleport, FunctionData::chr_set_friction_coef, \
    FunctionData::chr_set_stamina_regen, FunctionData::chr_goto, FunctionData::chr_jump_to_safe_place, \
    FunctionData::chr_reset_dynamic_displacement, FunctionData::chr_set_character_on_ground, \
    FunctionData::chr_enable_air_grab, FunctionData::chr_check_stance, FunctionData::chr_heal, \
    FunctionData::chr_check_life, FunctionData::chr_check_alt_move, FunctionData::chr_hit, \
    FunctionData::chr_set_auto_destruct_timer

// Objectives.
#define KEX_COMMAND_OBJECTIVE_TYPES \
    FunctionData::wait_objective::CommandEnum, FunctionData::wait_objective::Objective, \
    FunctionData::wait_objective::Instance, FunctionData::wait_objective

// Flow and conditions.
#define KEX_COMMAND_FLOW_TYPES \
    FunctionData::select_character, FunctionData::multiple, FunctionData::all_characters_spawned_and_killed, \
    FunctionData::and_, FunctionData::or_, FunctionData::check_camera_trigger, \
    FunctionData::check_custom_trigger, FunctionData::check_character_trigger, FunctionData::not_, \
    FunctionData::timeline_is_active, FunctionData::count_ennemies, FunctionData::timeline_is_finished, \
    FunctionData::check_destroyables_destroyed, FunctionData::check_enemy_life, FunctionData::count_pickups, \
    FunctionData::wait_for_timeline_time, FunctionData::check_decor_condition, FunctionData::check_game_mode, \
    FunctionData::has_double_as_player

// Spawning.
#define KEX_COMMAND_SPAWN_TYPES \
    FunctionData::spawn_character::ChoiceModeEnum, FunctionData::spawn_character, FunctionData::spawn_particle, \
    FunctionData::spawn_timeline, FunctionData::finish_spawned_timeline, FunctionData::spawn_reinforcements, \
    FunctionData::spawn_hazard, FunctionData::kill_all_enemies, FunctionData::spawn_damage, \
    FunctionData::spawn_robot, FunctionData::spawn_pickup, FunctionData::spawn_destroyable, \
    FunctionData::on_hole_spawned, FunctionData::reset_destroyables, FunctionData::spawn_training_character, \
    FunctionData::remove_weapons, FunctionData::despawn_destroyable

// Level, timeline and decor commands.
#define KEX_COMMAND_LEVEL_TYPES \
    FunctionData::transition, FunctionData::timeline_set_active, FunctionData::timeline_set_time, \
    FunctionData::play_anim_on_decor_object, FunctionData::next_scene, \
    FunctionData::police_attack_transition_out_start, FunctionData::pop_level, FunctionData::end_challenge, \
    FunctionData::deactivate_freeze_effect, FunctionData::set_decor_state_step, \
    FunctionData::displacement_toward_target, FunctionData::set_simulation_speed_factor, \
    FunctionData::spawn_level, FunctionData::hazard_play_hit, FunctionData::set_decor_zone_active, \
    FunctionData::set_gravity, FunctionData::set_constant_force, FunctionData::set_character_trigger_active, \
    FunctionData::set_robot_parts_feedback, FunctionData::set_robot_active, \
    FunctionData::set_emergency_teleport, FunctionData::set_decor_tag

// Camera, feedback, sound and session commands.
#define KEX_COMMAND_CAMERA_TYPES \
    FunctionData::play_feedback::PlayPositionEnum, FunctionData::set_display_train_warning::WarningEnum, \
    FunctionData::set_music, FunctionData::set_camera, FunctionData::set_session_mode, \
    FunctionData::play_feedback, FunctionData::launch_cutscene, FunctionData::set_camera_offset, \
    FunctionData::set_boss_mode, FunctionData::set_camera_scrolling_direction, FunctionData::post_audio_event, \
    FunctionData::set_display_train_warning, FunctionData::set_boss_end_1, FunctionData::set_boss_end_2, \
    FunctionData::set_boss_end_3, FunctionData::stop_feedback, FunctionData::set_achievement, \
    FunctionData::display_go, FunctionData::force_onboarding_tutorial_mode, FunctionData::set_training_options, \
    FunctionData::set_training_cleared

// The groups joined into one flat list: the preprocessor expands the inner macros in turn, so
// register_types<KEX_COMMAND_TYPES>() receives FunctionData as its first argument and
// FunctionData::set_training_cleared as its last. The root list stays in front so that
// FunctionData comes before the kinds derived from it. A new group has to be added here as well as
// defined in its own file; otherwise its types would have descriptors but never be passed to
// registration. Expanding this list needs the declarations of every kind, which is why
// command_registration.cpp includes command_kinds.h, while a group's file needs only its own
// header.
#define KEX_COMMAND_TYPES \
    KEX_COMMAND_ROOT_TYPES, KEX_COMMAND_CHARACTER_TYPES, KEX_COMMAND_OBJECTIVE_TYPES, KEX_COMMAND_FLOW_TYPES, KEX_COMMAND_SPAWN_TYPES, KEX_COMMAND_LEVEL_TYPES, KEX_COMMAND_CAMERA_TYPES
