#pragma once
// The level-object definition family's part of the two registration lists: pickups, weapons,
// projectiles, damage areas and walls, hazards, destroyables, balls and activables with their sub-
// records and enumerations, the blend modes and the render layers.
// register_object_definition_record_types() is called from register_schema_record_types()
// (persistence/record_types.h), register_object_definition_proto_types() from
// register_schema_proto_types() (schema/schema_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_object_definition_record_types();
void register_object_definition_proto_types();
