#pragma once
// The one place that adds the program's persisted types to the protobuf type
// model (StandaloneTypeModel), module by module in a fixed order. Each schema
// module adds one register_<module>_proto_types() call here, defined in its
// own registration .cpp, which calls register_proto_types<...>() from
// persistence/proto_registration.h for its roots and registered subclasses.
// Called once on the main thread at start-up, before any record is written or
// read; calling it again does nothing new.

void register_all_proto_types();
