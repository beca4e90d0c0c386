#pragma once
// The command family's part of the two registration lists: the command root
// FunctionData with its 113 kinds, the command instances (FunctionInstance)
// and the enumerations nested in the kinds. register_command_record_types()
// is called from register_schema_record_types() (schema/schema_types.h),
// register_command_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_command_record_types();
void register_command_proto_types();
