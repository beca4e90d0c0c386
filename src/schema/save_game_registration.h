#pragma once
// Registration of the save game and its nested records. Called once each,
// from register_all_record_types() and register_all_proto_types().

void register_save_game_record_types();
void register_save_game_proto_types();
