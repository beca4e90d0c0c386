#pragma once
// Registration of the settings record Configuration, its nested records and
// enumerations, and the input actions and button-face glyph sets its
// bindings and prompts use. Called once each, from register_schema_record_types() and
// register_schema_proto_types().

void register_settings_record_types();
void register_settings_proto_types();
