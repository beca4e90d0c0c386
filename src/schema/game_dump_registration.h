#pragma once
// Registration of the game dump and of the records it holds whose families
// have not registered them yet (the replay and the game state); called once
// each, from register_all_record_types() and register_all_proto_types().

void register_game_dump_record_types();
void register_game_dump_proto_types();
