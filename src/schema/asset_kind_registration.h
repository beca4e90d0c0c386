#pragma once
// The record kinds the asset cache holds and that lower layers name (sprites,
// level objects, localisation, the global assets record, and kinds whose
// families do not register them yet), with the constructed references that
// persisted records hold. Called first from register_schema_record_types()
// and register_schema_proto_types(), right after the persistence layer's own
// asset kinds. Start-up only, on the main thread.

void register_asset_kind_record_types();
void register_asset_kind_proto_types();
