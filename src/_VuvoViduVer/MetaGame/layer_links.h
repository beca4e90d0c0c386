#pragma once
// The tables through which lower layers reach the program and the layers
// between: the sprites' game and view (SpriteLinks), the loading walk's rule
// (asset_cache::makeDependencySkip), what the view reads of the program
// (ViewLinks) and the GUI engine behind the view (ViewGui). Installed once by the program's start-up, on the main thread,
// before anything loads or plays.

namespace program {

void install_layer_links();

}  // namespace program
