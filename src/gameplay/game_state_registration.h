#pragma once
// Registration of the game-state family (the game state, its per-player
// internal state and the level state) in the registry and the protobuf type
// model; called once each from the gameplay layer's start-up lists.

void register_game_state_record_types();
void register_game_state_proto_types();
