#pragma once
// program::draw: the framework's draw callback from start-up's second step
// on. For now it clears the window to opaque black; the frame's scene,
// screens and overlays are drawn by the drawing of the frame once it exists.
//
// Threads: the main thread only.

namespace program {

void draw(float elapsedSeconds);

}  // namespace program
