#pragma once
// The robot definition family's part of the two registration lists: the
// robot definition with its parts and joints, the robot animation with its
// part animations and keyframe kinds. register_robot_record_types() is called
// from register_schema_record_types() (schema/schema_types.h),
// register_robot_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_robot_record_types();
void register_robot_proto_types();
