/*
 * Registers the level-object definitions, from pickups and weapons to activables, with the
 * reflection and proto layers. Both functions and the type definitions expand the same list, so a
 * type added there reaches all three places.
 */
#include "schema/object_definition_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/blend_mode_enum.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/weapon_data.h"
#include "schema/weapon_type_enum.h"

// The family's non-generic record types and enumerations, listed once (RenderLayerEnum is the shell
// records' family's, BlendModeEnum the shared enumerations').
#define OBJECT_DEFINITION_FAMILY_TYPES \
    PickupData, PickupData::FoodTypeEnum, WeaponData, WeaponTypeEnum, ProjectileData, ProjectileTypeEnum, \
    DamageAreaData, DamageWallData, HazardData, HazardData::AnimationData_s, \
    DestroyableObjectData, DestroyAnimationEnum, BallData, BallData::ForceHit_s, ActivableData, ActivationTypeEnum
// Expanded at file scope and outside the functions. Nested types such as
// HazardData::AnimationData_s have their own entries in the list, next to the type that holds
// them.
KEX_DEFINE_TYPES(OBJECT_DEFINITION_FAMILY_TYPES)

void register_object_definition_record_types()
{
    reflection::register_types<OBJECT_DEFINITION_FAMILY_TYPES>();
}

void register_object_definition_proto_types()
{
    register_proto_types<OBJECT_DEFINITION_FAMILY_TYPES>();
}
