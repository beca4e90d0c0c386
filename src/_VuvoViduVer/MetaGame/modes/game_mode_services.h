#pragma once
// What the game-mode kinds share: the music of a tier, stage and level, the
// players' run state copied back out of the game that just ended and the
// session's meta-game state. The screens a mode opens are its
// ModeScreenLinks (mode_screen_links.h).
//
// Main thread, master machine only.

#include "schema/meta_game_global_state.h"

#include <cstdint>
#include <memory>

namespace program {

// The music-manager state of a tier 0 stage ("Level_01", the earlier
// soundtrack allowed; "Map_01" on the map), or of a challenge
// ("Challenge_<tier>_<stage + 1>"), and the level's music: each index
// clamped into its configured array.
void set_music_states(int32_t tierId, int32_t stageId, int32_t levelId, bool isMap);
// Each of the four meta-game player entries becomes the confirmed game
// state's player of that index, or all zero beyond its players.
void copy_players_state_from_game_state_to_global_state();
// The session's meta-game state.
MetaGameGlobalState& global_state();

}  // namespace program
