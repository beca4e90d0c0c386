#pragma once
// Registration of the meta-game configuration, its nested records, the
// alternate-move enumeration, the unlock-condition kinds and the marks of
// their members. Called once each, from register_schema_record_types() and
// register_schema_proto_types().

void register_meta_game_config_record_types();
void register_meta_game_config_proto_types();
