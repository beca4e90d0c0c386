#pragma once
// game: the facade through which the simulation and its presentation reach
// the game running on the calling thread. Each thread has its own current
// game state (none when no game runs there): the stepping code makes a state
// current before stepping it and the drawing code before drawing it, so a
// copy stepped on another thread for comparison never sees the live one.
//
// The queries below read the current state only; none of them changes it.

#include "core/vec3.h"
#include "gameplay/game_state.h"

#include <memory>

namespace game {

// The game state current on this thread, or none. The facade shares its
// ownership, so a state stays alive while it is current anywhere.
extern thread_local std::shared_ptr<GameState> state;

// The top level of the current game state, or none (no state, or an empty stack).
std::shared_ptr<LevelState> get_LevelState();

// The gameplay configuration's gravity, scaled by the current state's gravity
// multiplier (unscaled with no state).
Fix Gravity();

// Where a world position shows: unchanged with the gameplay configuration's
// perspective3d, else (x, y - z, 0). Without a configuration, the latter.
Vec3 world_position_to_display_position(Vec3 p);

}  // namespace game
