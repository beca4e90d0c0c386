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
#include "sprites/display_position.h"
#include "schema/gameplay_config_data.h"

#include <memory>

class Character;
class PhysicalObjectBase;
class GameplayConfigData;

namespace game {

// The game state current on this thread, or none. The facade shares its
// ownership, so a state stays alive while it is current anywhere.
extern thread_local std::shared_ptr<GameState> state;

// The top level of the current game state, or none (no state, or an empty stack).
std::shared_ptr<LevelState> get_LevelState();

// The gameplay configuration's gravity, scaled by the current state's gravity
// multiplier (unscaled with no state).
Fix Gravity();

// Frames of the transition to the next level.
int32_t NextLevelTransitionDuration();
// Whether the session's game mode is a versus game.
bool IsVersus();

// The character or level object of the active level with that uid; none for
// uid 0, an unknown uid or no active level.
std::shared_ptr<PhysicalObjectBase> get_physical_object_from_uid(uint32_t uid);
// The player character of the active level with that player id, or none.
std::shared_ptr<Character> get_character_by_player_id(int32_t playerId);

}  // namespace game
