#pragma once
// The asset module's part of the persistence layer's registration lists: the
// asset cache's own kinds (the framework proxies, the sound-bank marker), the
// asset identity and the dependency record. Called from
// register_persistence_record_types() and register_persistence_proto_types();
// the record kinds the cache holds register with the schema layer
// (schema/asset_kind_registration.h). Start-up only, on the main thread;
// calling either again does nothing new.

void register_asset_record_types();
void register_asset_proto_types();
