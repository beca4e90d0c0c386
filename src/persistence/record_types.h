#pragma once
// The persistence layer's registration list with reflection::register_types:
// the core value records and the asset cache's own kinds, in a fixed order,
// so the type registry (look-up by name, derived-class lists, definition
// order) never depends on static initialisation. Each higher layer has its
// own list (schema/schema_types.h, ...); the program calls them bottom to top
// (program::install_serializer_delegates). Called once on the main thread at
// start-up, before any type is looked up by name; calling it again does
// nothing new.

void register_persistence_record_types();
