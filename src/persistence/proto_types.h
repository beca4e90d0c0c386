#pragma once
// The persistence layer's part of the protobuf type model
// (StandaloneTypeModel): the core value records and the asset cache's own
// kinds. Each higher layer adds its own list (schema/schema_types.h, ...),
// each family through register_proto_types<...>() from
// persistence/proto_registration.h; the program calls them bottom to top
// (program::install_serializer_delegates). Called once on the main thread at
// start-up, before any record is written or read; calling it again does
// nothing new.

void register_persistence_proto_types();
