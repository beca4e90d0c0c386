#pragma once
// The fighter family's part of the two registration lists: character definitions, their stances,
// phases, events and AI avoidance, the hit record, moves, links and replacement rules, and the move
// vocabulary. register_character_record_types() is called from register_schema_record_types()
// (persistence/record_types.h), register_character_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling either again does nothing
// new.

void register_character_record_types();
void register_character_proto_types();
