#pragma once
// com: the channel from the simulation to presentation. It holds the
// installed gameplay view and forwards particle spawns, full-screen effects,
// score and combo HUD events and water-ripple affectors to it. Every
// operation does nothing (or gives an empty result) while no view is
// installed, so the simulation runs the same without presentation: nothing
// here feeds back into the game state.
//
// Threads: main thread only.

class GameDrawer;

namespace com {

GameDrawer* View();
// Installs the view (nullptr uninstalls it); the view is not owned.
void set_current_view(GameDrawer* view);
// True exactly when no view is installed.
bool SilentMode();

}  // namespace com
