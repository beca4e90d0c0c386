#pragma once
// The gameplay tuning family's part of the two registration lists: the gameplay configuration with its
// combo, story-help and coop records, the difficulty settings, the training-move and HUD-event
// enumerations, and the input actions the configuration names. register_gameplay_config_record_types()
// is called from register_all_record_types() (persistence/record_types.h),
// register_gameplay_config_proto_types() from register_all_proto_types() (persistence/proto_types.h).
// Start-up only, on the main thread; calling either again does nothing new.

void register_gameplay_config_record_types();
void register_gameplay_config_proto_types();
