#pragma once
// The one place that registers the program's own reflected types with
// reflection::register_types, module by module in a fixed order, so the type
// registry (look-up by name, derived-class lists, definition order) never
// depends on static initialisation. Each schema module adds one
// register_<module>_types() call here. Called once on the main thread at
// start-up, before any type is looked up by name; calling it again does
// nothing new.

void register_all_record_types();
