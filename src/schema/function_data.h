#pragma once
// FunctionData: the command record of the level scripting language. Every
// command or condition stored in levels, moves, animation frames, pickups,
// decor zones, behaviour trees and the level state is one record of one of
// 113 kinds, each a final class nested here (FunctionData+<kind>) and
// defined with the other kinds of its group under schema/commands/.
//
// Stored form: the root persists nothing of its own; a record is the kind's
// sub-message under the kind's number (the subclass tag of the kind's
// declaration; 9, 35, 112 and numbers above 116 name no kind). A message that names no kind cannot make a record
// ("No parameterless constructor found for FunctionData"), and of two kind
// parts the later one wins as a fresh record, since the root carries nothing
// over.
//
// Records are immutable data once read; only _globalId (the level-wide
// number of a command that sits directly on a timeline keyframe, -1
// otherwise) is set after loading, and it is never stored, copied or
// compared. Shared by every user of the asset that holds it; read on the
// asset cache's loading thread, run on the main thread.

#include "core/record.h"

#include <cstdint>

struct FunctionContext_s;

class FunctionData {
public:
    // Character commands (schema/commands/character_commands.h).
    class chr_modify_speed;
    class chr_throw_grabbed_character;
    class chr_turn;
    class chr_turn_grabbed_character;
    class chr_throw_weapon;
    class chr_freeze_everything_else;
    class chr_spawn_projectile;
    class chr_set_invincible_timer;
    class chr_players_auto_goto;
    class chr_force_move;
    class chr_force_falling;
    class chr_force_gravity_coef;
    class chr_change_floor_height;
    class chr_set_phase;
    class chr_set_stance;
    class chr_spawn_weapon;
    class chr_set_parry;
    class chr_spawn_npc;
    class chr_spawn_damage_area;
    class chr_control_weapons;
    class chr_jump_to_target;
    class chr_check_phase;
    class chr_players_teleport;
    class chr_set_friction_coef;
    class chr_set_stamina_regen;
    class chr_goto;
    class chr_jump_to_safe_place;
    class chr_reset_dynamic_displacement;
    class chr_set_character_on_ground;
    class chr_enable_air_grab;
    class chr_check_stance;
    class chr_heal;
    class chr_check_life;
    class chr_check_alt_move;
    class chr_hit;
    class chr_set_auto_destruct_timer;
    // The objective command (schema/commands/objective_commands.h).
    class wait_objective;
    // Flow, conditions and queries (schema/commands/flow_commands.h).
    class multiple;
    class and_;
    class or_;
    class not_;
    class select_character;
    class count_ennemies;
    class check_enemy_life;
    class check_game_mode;
    class has_double_as_player;
    class check_camera_trigger;
    class check_custom_trigger;
    class check_character_trigger;
    class timeline_is_active;
    class timeline_is_finished;
    class wait_for_timeline_time;
    class check_destroyables_destroyed;
    class count_pickups;
    class check_decor_condition;
    class all_characters_spawned_and_killed;
    // Spawning (schema/commands/spawn_commands.h).
    class spawn_character;
    class spawn_reinforcements;
    class spawn_training_character;
    class kill_all_enemies;
    class on_hole_spawned;
    class spawn_pickup;
    class spawn_destroyable;
    class despawn_destroyable;
    class spawn_hazard;
    class spawn_damage;
    class spawn_robot;
    class spawn_particle;
    class spawn_timeline;
    class reset_destroyables;
    class finish_spawned_timeline;
    class remove_weapons;
    // Level, timelines, decor and simulation (schema/commands/level_commands.h).
    class transition;
    class next_scene;
    class police_attack_transition_out_start;
    class pop_level;
    class end_challenge;
    class deactivate_freeze_effect;
    class spawn_level;
    class timeline_set_active;
    class timeline_set_time;
    class set_character_trigger_active;
    class set_decor_zone_active;
    class set_decor_state_step;
    class set_decor_tag;
    class play_anim_on_decor_object;
    class hazard_play_hit;
    class set_robot_active;
    class set_robot_parts_feedback;
    class set_gravity;
    class set_constant_force;
    class set_simulation_speed_factor;
    class set_emergency_teleport;
    class displacement_toward_target;
    // Camera, presentation and mode (schema/commands/camera_commands.h).
    class set_boss_mode;
    class set_boss_end_3;
    class stop_feedback;
    class set_training_cleared;
    class set_camera;
    class set_camera_offset;
    class set_camera_scrolling_direction;
    class play_feedback;
    class post_audio_event;
    class set_music;
    class launch_cutscene;
    class display_go;
    class set_display_train_warning;
    class set_boss_end_1;
    class set_boss_end_2;
    class set_session_mode;
    class set_achievement;
    class force_onboarding_tutorial_mode;
    class set_training_options;

    int32_t _globalId = -1;

    virtual ~FunctionData() = 0;
    // Runs the command and reports through context.result. The kinds' bodies
    // come with the scripting engine; until then running one raises
    // NotImplementedException.
    virtual void execute(FunctionContext_s& context);
};
inline FunctionData::~FunctionData() = default;
KEX_CLASS(FunctionData, KEX_PROTO_ROOT)
