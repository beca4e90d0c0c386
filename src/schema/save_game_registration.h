#pragma once
// Registration of the save game and its nested records. Called once each,
// from register_schema_record_types() and register_schema_proto_types().

void register_save_game_record_types();
void register_save_game_proto_types();
