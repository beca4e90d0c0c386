#pragma once
// The asset module's part of the two registration lists: the asset cache's
// kinds (the framework proxies, the sound-bank marker, the data record kinds
// that the persistence core names and whose families do not register them),
// the asset identity, the dependency record and the global assets record. register_asset_record_types() is
// called from register_all_record_types() (persistence/record_types.h),
// register_asset_proto_types() from register_all_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_asset_record_types();
void register_asset_proto_types();
