#pragma once
// What the game-mode kinds share: the music of a tier, stage and level, the
// players' run state copied back out of the game that just ended, the
// session's meta-game state and the screen a mode opens next.
//
// Main thread, master machine only.

#include "_VuvoViduVer/MetaGame/game_screen.h"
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
// Opens the screen on the main-menu stack (its GUI updated once).
void open_screen(std::shared_ptr<GameScreen> screen);

}  // namespace program
