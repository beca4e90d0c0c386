#pragma once
// Enumerations that records of several families hold (blend modes, HUD
// events, leaderboard lists):
// register_shared_enum_record_types() is called from register_all_record_types()
// (persistence/record_types.h), register_shared_enum_proto_types() from
// register_all_proto_types() (persistence/proto_types.h). Start-up only;
// calling either again changes nothing.

void register_shared_enum_record_types();
void register_shared_enum_proto_types();
