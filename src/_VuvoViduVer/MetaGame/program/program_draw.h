#pragma once
// program::draw: the framework's draw callback from start-up's second step
// on. In order: the running game through the gameplay view (its effects'
// time stopped while the pause stack holds a screen) with the pause stack or,
// online, the information box; or else the main render target cleared to
// black, the menu background when the top screen asks for one and the
// main-menu stack; then the game facade's current state is cleared; the
// loading, connecting, frame-rate and network overlays; and the main render
// target is presented on the back buffer. What the view and the GUI draw is
// reached through the shell links (shell_links.h).
//
// Threads: the main thread only.

namespace program {

void draw(float elapsedSeconds);

}  // namespace program
