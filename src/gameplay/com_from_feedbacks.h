#pragma once
// com_from_feedbacks: what presentation hands back to the simulation when a
// feedback plays. The gameplay quake is simulated state (it shakes the active
// level's camera and, with onDestroyables, what stands in the level), so the
// feedback players apply it with or without a view.
//
// Main thread, with the game state.

#include "core/fix.h"

#include <functional>

class LevelState;

namespace com_from_feedbacks {

// Shakes the active level's camera while a game step runs on this thread
// (game::isUpdating) and a level is active; nothing otherwise, so a
// feedback played while drawing (a decor blink's) never writes the game.
void play_quake(Fix amount, bool onDestroyables);

// The level's own quake: by default the level's play_quake (what lies on the
// ground); the camera simulation may install one that also shakes the camera.
extern std::function<void(LevelState& level, Fix amount, bool onDestroyables)> levelQuakeHandler;

}  // namespace com_from_feedbacks
