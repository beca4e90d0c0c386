#pragma once
// The schema layer's registration lists: every record family of schema/, in
// a fixed order, with reflection::register_types and with the protobuf type
// model. The program calls them right after the persistence layer's lists
// (program::install_serializer_delegates), so the type registry never
// depends on static initialisation. Start-up only, on the main thread;
// calling either again does nothing new.

void register_schema_record_types();
void register_schema_proto_types();
