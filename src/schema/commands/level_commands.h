#pragma once
// The kinds that drive the level itself: scene progression, level pushes
// and pops, the end of a challenge, timelines and character triggers, the
// decor (zones, state step, tags, animations), hazards, robots and the
// global simulation settings, plus the one kind that steers the acting
// character toward its target. Stored form: the kind part under the kind's
// number (the tag of each declaration).

#include "core/array.h"
#include "core/fix.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"

#include <cstdint>

class FunctionData::transition final : public FunctionData {};
KEX_SUBCLASS(FunctionData::transition, FunctionData, 11)

class FunctionData::next_scene final : public FunctionData {};
KEX_SUBCLASS(FunctionData::next_scene, FunctionData, 33)

class FunctionData::police_attack_transition_out_start final : public FunctionData {};
KEX_SUBCLASS(FunctionData::police_attack_transition_out_start, FunctionData, 36)

class FunctionData::pop_level final : public FunctionData {};
KEX_SUBCLASS(FunctionData::pop_level, FunctionData, 37)

class FunctionData::end_challenge final : public FunctionData {};
KEX_SUBCLASS(FunctionData::end_challenge, FunctionData, 39)

class FunctionData::deactivate_freeze_effect final : public FunctionData {};
KEX_SUBCLASS(FunctionData::deactivate_freeze_effect, FunctionData, 40)

// Pushes a level on the level stack.
class FunctionData::spawn_level final : public FunctionData {
public:
    AssetRef_s<LevelData> levelDataRef;
    // A start grid of the current level where the players return when the
    // pushed level is popped.
    LevelObjectRef_s<LevelObject::PlayerStartGrid> returnSpawnPosRef;
};
KEX_SUBCLASS(FunctionData::spawn_level, FunctionData, 57,
    KEX_FIELD(1, levelDataRef).label("level"),
    KEX_FIELD(2, returnSpawnPosRef).label("return spawn point"))

class FunctionData::timeline_set_active final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::Timeline> timelinesRef;
    bool value = false;  // the active state to set
    bool reset = false;
};
KEX_SUBCLASS(FunctionData::timeline_set_active, FunctionData, 19,
    KEX_FIELD(1, timelinesRef).label("timelines"),
    KEX_FIELD(2, value),
    KEX_FIELD(3, reset))

class FunctionData::timeline_set_time final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::Timeline> timelinesRef;
    int32_t value = 0;  // the time to set
};
KEX_SUBCLASS(FunctionData::timeline_set_time, FunctionData, 20,
    KEX_FIELD(1, timelinesRef).label("timelines"),
    KEX_FIELD(2, value))

class FunctionData::set_character_trigger_active final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::CharacterTrigger> trigger;
    bool value = true;
};
KEX_SUBCLASS(FunctionData::set_character_trigger_active, FunctionData, 92,
    KEX_FIELD(1, trigger),
    KEX_FIELD(2, value))

class FunctionData::set_decor_zone_active final : public FunctionData {
public:
    String name;  // of the decor zone
    bool active = false;
};
KEX_SUBCLASS(FunctionData::set_decor_zone_active, FunctionData, 66,
    KEX_FIELD(1, name),
    KEX_FIELD(2, active))

class FunctionData::set_decor_state_step final : public FunctionData {
public:
    int32_t value = 0;
    bool add = false;  // false sets the step to value, true adds value to it
};
KEX_SUBCLASS(FunctionData::set_decor_state_step, FunctionData, 45,
    KEX_FIELD(1, value),
    KEX_FIELD(2, add))

class FunctionData::set_decor_tag final : public FunctionData {
public:
    String name;
    String value;
};
KEX_SUBCLASS(FunctionData::set_decor_tag, FunctionData, 110,
    KEX_FIELD(1, name),
    KEX_FIELD(2, value))

class FunctionData::play_anim_on_decor_object final : public FunctionData {
public:
    String objectName;
    String animationName;  // blank stops the object's animation
    bool reset = true;
};
KEX_SUBCLASS(FunctionData::play_anim_on_decor_object, FunctionData, 32,
    KEX_FIELD(1, objectName),
    KEX_FIELD(2, animationName),
    KEX_FIELD(3, reset))

class FunctionData::hazard_play_hit final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::HazardSpawner> hazardsRef;
    String hitName;
    // While one animation of the list plays, the next one of the list is played.
    Array<String> animationCycleArray;
};
KEX_SUBCLASS(FunctionData::hazard_play_hit, FunctionData, 58,
    KEX_FIELD(1, hazardsRef).label("hazard spawner"),
    KEX_FIELD(2, hitName).label("animation name"),
    KEX_FIELD(3, animationCycleArray).label("animation cycle"))

class FunctionData::set_robot_active final : public FunctionData {
public:
    bool value = true;
};
KEX_SUBCLASS(FunctionData::set_robot_active, FunctionData, 98,
    KEX_FIELD(1, value))

class FunctionData::set_robot_parts_feedback final : public FunctionData {
public:
    AssetRef_s<FeedbackData> feedback;
};
KEX_SUBCLASS(FunctionData::set_robot_parts_feedback, FunctionData, 96,
    KEX_FIELD(1, feedback))

class FunctionData::set_gravity final : public FunctionData {
public:
    Fix multiplier = 1;
    // Per second, the rate at which the multiplier eases back to 1.0.
    Fix multiplierSpeed{6554};  // 0.1
};
KEX_SUBCLASS(FunctionData::set_gravity, FunctionData, 72,
    KEX_FIELD(1, multiplier),
    KEX_FIELD(2, multiplierSpeed))

class FunctionData::set_constant_force final : public FunctionData {
public:
    Fix force;
};
KEX_SUBCLASS(FunctionData::set_constant_force, FunctionData, 86,
    KEX_FIELD(1, force))

class FunctionData::set_simulation_speed_factor final : public FunctionData {
public:
    Fix factor = 1;
};
KEX_SUBCLASS(FunctionData::set_simulation_speed_factor, FunctionData, 50,
    KEX_FIELD(1, factor))

class FunctionData::set_emergency_teleport final : public FunctionData {
public:
    bool value = false;
};
KEX_SUBCLASS(FunctionData::set_emergency_teleport, FunctionData, 100,
    KEX_FIELD(1, value))

// Moves the acting character toward its AI target.
class FunctionData::displacement_toward_target final : public FunctionData {
public:
    Fix maxSpeedZ{2621};  // 0.04, both directions
    bool interruptMoveIfAnyCollision = true;
    bool firstLinkAfterInterruptMove = false;
};
KEX_SUBCLASS(FunctionData::displacement_toward_target, FunctionData, 46,
    KEX_FIELD(1, maxSpeedZ),
    KEX_FIELD(2, interruptMoveIfAnyCollision),
    KEX_FIELD(3, firstLinkAfterInterruptMove))
