#pragma once
// The level family's part of the two registration lists: the level data,
// the level objects and their kinds, the references to level objects (one
// constructed record per kind that commands name), the level's run-time
// records and its cameras. register_level_record_types() is called from
// register_schema_record_types() (schema/schema_types.h),
// register_level_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_level_record_types();
void register_level_proto_types();
