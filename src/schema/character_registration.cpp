/*
 * Defines the reflection data of the fighter types and enters the same types in two registries,
 * one for records and one for the proto format. A single macro list feeds the definitions and both
 * registrations, so a type added to it reaches all three together, and a type left out of it is
 * missing from all three.
 */
#include "schema/character_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/character_data.h"
#include "schema/character_enums.h"

// The family's non-generic record types and enumerations, listed once.
#define CHARACTER_FAMILY_TYPES \
    CharacterData, CharacterData::StanceArmorEnum, CharacterData::Stance_s, CharacterData::Phase_s, \
    CharacterData::Event, CharacterData::AiAvoidTargetFromDepth, CharacterData::HitAnimationEnum, \
    CharacterData::WallBounce_s, CharacterData::Hit, CharacterData::Move, CharacterData::Link, \
    CharacterData::ReplaceMove_s, CharacterData::GrabbedCharacterConditionEnum, MoveConditionEnum, MoveCommandEnum, \
    StanceEnum, SuperArmorEnum, CharacterMoveAutoMoveEnum, MoveTypeEnum, HitTypeEnum, RawButtonEnum, CharacterPlane, \
    CharacterParryStateEnum, CharacterSpawnRenderingEnum, CharacterUndergroundModeEnum
KEX_DEFINE_TYPES(CHARACTER_FAMILY_TYPES)

void register_character_record_types()
{
    reflection::register_types<CHARACTER_FAMILY_TYPES>();
}

void register_character_proto_types()
{
    register_proto_types<CHARACTER_FAMILY_TYPES>();
}
