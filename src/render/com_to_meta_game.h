#pragma once
// com_to_meta_game: the meta-game side of the boundary between the shell and
// the gameplay view. It holds the one view of the process (created on first
// use with a forced 16:9 aspect, two-pass rendering and debug drawing, and
// never destroyed) and forwards the shell's frame calls to it.
//
// - start_session: the view's session start (the shell's gameplay session
//   start).
// - setup_mainRenderTarget: a frame drawn outside a game begins here: the
//   view becomes com's view and the main target is sized, bound and cleared.
// - draw_gameplay: one gameplay frame of the scene.
// - draw_mainRenderTarget_on_backBuffer: the end of every frame.
//
// Main thread only.

#include "render/game_drawer.h"

namespace com_to_meta_game {

GameDrawer& ForFriends_MainGameDrawer();

void start_session(bool newSession, ViewScene& scene);
void setup_mainRenderTarget();
void draw_gameplay(ViewScene& scene, float dt, float hudDt);
void draw_mainRenderTarget_on_backBuffer();

}  // namespace com_to_meta_game
