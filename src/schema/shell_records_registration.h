#pragma once
// Registration of the shell's records and shared enumerations: the graphics
// configuration, the profiler session and the enumerations of keys, pad
// buttons, platforms, text alignment, collision boxes, render layers and
// decor detail. Called once each, from register_schema_record_types() and
// register_schema_proto_types().

void register_shell_record_types();
void register_shell_proto_types();
