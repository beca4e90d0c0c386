#pragma once
// Registration of the meta-game state family: the state with its menu
// kinds, the player run state, the player menu data, the game-mode root and
// the family's enumerations; called once each, from
// register_schema_record_types() and register_schema_proto_types(). The game-mode
// kinds register with the program.

void register_meta_game_state_record_types();
void register_meta_game_state_proto_types();
