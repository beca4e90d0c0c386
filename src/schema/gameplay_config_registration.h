#pragma once
// The gameplay tuning family's part of the two registration lists: the gameplay configuration with its
// combo, story-help and coop records, the difficulty settings, the training-move and HUD-event
// enumerations, and the input actions the configuration names. register_gameplay_config_record_types()
// is called from register_schema_record_types() (schema/schema_types.h),
// register_gameplay_config_proto_types() from register_schema_proto_types() (schema/schema_types.h).
// Start-up only, on the main thread; calling either again does nothing new.

void register_gameplay_config_record_types();
void register_gameplay_config_proto_types();
