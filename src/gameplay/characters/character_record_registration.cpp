/*
 * Feeds one macro list of character and controller types to the type definitions, the reflection
 * registry and the protobuf model, so a type added to the list reaches all three.
 */
#include "gameplay/characters/character_record_registration.h"

#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The family's non-generic record types and enumerations, listed once.
#define CHARACTER_RUNTIME_FAMILY_TYPES \
    Character, CharacterController, AiCharacterController, AiCharacterController::BtRootEnum, \
    AiCharacterController::MoveInfo_s, PlayerCharacterController
KEX_DEFINE_TYPES(CHARACTER_RUNTIME_FAMILY_TYPES)

void register_character_runtime_record_types()
{
    reflection::register_types<CHARACTER_RUNTIME_FAMILY_TYPES>();
}

void register_character_runtime_proto_types()
{
    // The uid reference is named here alone, because the shared list leaves it out.
    register_proto_types<CHARACTER_RUNTIME_FAMILY_TYPES, PhysicalObjectRef_s<Character>>();
}
