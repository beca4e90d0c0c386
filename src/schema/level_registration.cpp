/*
 * Keeps one list of the level family's types and expands it for their definitions, for the
 * reflection registration and for the proto registration. A type added to the list therefore
 * reaches all three together. The proto registration alone appends the reference records, which
 * are spelled out by hand.
 */
#include "schema/level_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/camera_target.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"
#include "schema/level_runtime_records.h"

// Expands to a bare comma-separated list, so it serves both as macro arguments and as template
// arguments. It must not end in a comma, since the proto registration continues the list after it.
// Nested enums and classes need their own entries beside the type that encloses them.
#define KEX_LEVEL_TYPES \
    LevelData, LevelObject, LevelObject::SpawnerTypeEnum, LevelObject::SpawnSideEnum, LevelObject::ChallengeRuleEnum, \
    LevelObject::CameraTrigger, LevelObject::CameraTrigger::ConditionEnum, LevelObject::CharacterSpawner, \
    LevelObject::PlayerStartGrid, LevelObject::GameplayArena, LevelObject::CustomTrigger, \
    LevelObject::CharacterTrigger, LevelObject::CharacterTrigger::TypeEnum, LevelObject::Timeline, \
    LevelObject::Timeline::Keyframe, LevelObject::Timeline::SurvivalEvent, LevelObject::PickupSpawner, \
    LevelObject::PhysicalObjectSpawner, LevelObject::PoliceAttackPosition, LevelObject::Group, \
    LevelObject::Group::GroupTypeEnum, LevelObject::ChallengeDirector, LevelObject::HazardSpawner, \
    LevelObject::BallSpawner, LevelObject::AiPosition, LevelObject::DamageWallSpawner, LevelObject::ActivableSpawner, \
    BonusOnDestroyable, TriggerInstance_s, TimelineInstance_s, CharacterSpawnerInstance_s, ZoneInstance_s, \
    AiPositionInstance_s, CameraTarget, CameraScrollingDirectionEnum

KEX_DEFINE_TYPES(KEX_LEVEL_TYPES)

void register_level_record_types()
{
    reflection::register_types<KEX_LEVEL_TYPES>();
}

// A reference to a further object kind needs its own LevelObjectRef_s entry here, as listing the
// kind in KEX_LEVEL_TYPES adds only the kind itself.
void register_level_proto_types()
{
    // Constructed references are value records of their own, one per
    // level-object kind that commands name (not listed as types of the family).
    register_proto_types<KEX_LEVEL_TYPES, LevelObjectRef_s<LevelObject::CameraTrigger>,
                         LevelObjectRef_s<LevelObject::CharacterSpawner>, LevelObjectRef_s<LevelObject::PlayerStartGrid>,
                         LevelObjectRef_s<LevelObject::CustomTrigger>, LevelObjectRef_s<LevelObject::CharacterTrigger>,
                         LevelObjectRef_s<LevelObject::Timeline>, LevelObjectRef_s<LevelObject::PickupSpawner>,
                         LevelObjectRef_s<LevelObject::PhysicalObjectSpawner>,
                         LevelObjectRef_s<LevelObject::HazardSpawner>>();
}
