/*
 * Feeds one list of the object family's types to three consumers: the type definitions made in
 * this source, the reflection registry and the protobuf type model. The two functions hold no
 * state and differ only in which registry receives the list. A new record, nested record or
 * enumeration of the family needs its header included above and its name added to the list; all
 * three uses then pick it up together.
 */
#include "gameplay/objects/object_instance_registration.h"

#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/physical_object_base.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The family's non-generic record types and enumerations, listed once.
#define OBJECT_INSTANCE_FAMILY_TYPES \
    PhysicalObjectBase, PickupInstance, ThrownPickup, ProjectileInstance, ProjectileInstance::UidTimer_s, \
    DamageAreaInstance, DamageWallInstance, HazardInstance, ActivableInstance, ActivableInstance::StateEnum, \
    BallInstance, DestroyableObjectInstance, RobotInstance, RobotInstance::JointFx, RobotInstance::JointFx::Shock, \
    RobotInstance::JointFx::Shake, RobotJointInstance, RobotPartInstance
KEX_DEFINE_TYPES(OBJECT_INSTANCE_FAMILY_TYPES)

void register_object_instance_record_types()
{
    reflection::register_types<OBJECT_INSTANCE_FAMILY_TYPES>();
}

void register_object_instance_proto_types()
{
    register_proto_types<OBJECT_INSTANCE_FAMILY_TYPES>();
}
