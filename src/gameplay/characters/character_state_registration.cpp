/*
 * Hands one list of state types to reflection, the state hash and the proto registry. Because the
 * two functions and KEX_DEFINE_TYPES expand the same macro, a type added to the list reaches all
 * of them and none can fall out of step.
 */
#include "gameplay/characters/character_state_registration.h"

#include "gameplay/characters/character_state.h"
#include "gameplay/state_hash_walk.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The family's non-generic record types, listed once.
#define CHARACTER_STATE_FAMILY_TYPES \
    CharacterState, StandWalk, StandMove, StandGuard, StandDie, OnGround, Jump, GroundHitState, StandHit, \
    StandGuardHit, CrouchHit, CrouchGuardHit, Disapear, Dash, CrouchMove, CrouchGuard, Crouch, AirMove, AirLightHit, \
    AirHit
KEX_DEFINE_TYPES(CHARACTER_STATE_FAMILY_TYPES)

void register_character_state_record_types()
{
    reflection::register_types<CHARACTER_STATE_FAMILY_TYPES>();
    register_state_hash_kinds<CHARACTER_STATE_FAMILY_TYPES>();
}

void register_character_state_proto_types()
{
    register_proto_types<CHARACTER_STATE_FAMILY_TYPES>();
}
