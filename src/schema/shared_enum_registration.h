#pragma once
// Enumerations that records of several families hold (blend modes, HUD
// events, leaderboard lists):
// register_shared_enum_record_types() is called from register_schema_record_types()
// (persistence/record_types.h), register_shared_enum_proto_types() from
// register_schema_proto_types() (schema/schema_types.h). Start-up only;
// calling either again changes nothing.

void register_shared_enum_record_types();
void register_shared_enum_proto_types();
