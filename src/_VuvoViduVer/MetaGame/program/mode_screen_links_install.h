#pragma once
// The real screens behind the game modes' ModeScreenLinks
// (mode_screen_links.h). Part of install_layer_links; main thread.

namespace program {

void install_mode_screen_links();

}  // namespace program
