/*
 * Runs one type list through three expansions: type definitions, reflection registration and
 * protobuf registration. A type added to ROBOT_FAMILY_TYPES therefore reaches all three together.
 */
#include "schema/robot_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/robot_data.h"

// The family's non-generic record types and enumerations, listed once.
#define ROBOT_FAMILY_TYPES \
    RobotData, RobotData::RobotPartData, RobotData::RobotJointData, RobotAnimation, RobotAnimation::PartAnimation, \
    RobotAnimation::Keyframe, RobotAnimation::Keyframe::PosKey, RobotAnimation::Keyframe::HitKey, \
    RobotAnimation::Keyframe::Shake, RobotAnimation::Keyframe::Function
// Each type in the list has its KEX_ declaration in schema/robot_data.h.
KEX_DEFINE_TYPES(ROBOT_FAMILY_TYPES)

void register_robot_record_types()
{
    reflection::register_types<ROBOT_FAMILY_TYPES>();
}

void register_robot_proto_types()
{
    register_proto_types<ROBOT_FAMILY_TYPES>();
}
