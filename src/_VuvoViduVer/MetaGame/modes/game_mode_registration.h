#pragma once
// Registration of the game-mode kinds (the root is registered with the
// meta-game state); called once each by program::install_serializer_delegates.

void register_game_mode_record_types();
void register_game_mode_proto_types();
