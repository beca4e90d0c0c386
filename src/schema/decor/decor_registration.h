#pragma once
// The decor family's part of the two registration lists: the decor asset,
// its objects, modifiers and sprite animations, the decor condition and the
// run-time decor records. register_decor_record_types() is called from
// register_schema_record_types() (schema/schema_types.h),
// register_decor_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_decor_record_types();
void register_decor_proto_types();
