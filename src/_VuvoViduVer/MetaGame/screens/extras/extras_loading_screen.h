#pragma once
// ExtrasLoadingScreen: opened by the main menu's "EXTRA" entry. It switches
// the music to "extra", lets the asset cache make several textures a frame,
// and loads the meta-game configuration with the extras content in the
// background; once the load has finished it logs the biography ratings
// the viewer can only show clamped, and hands over to the extras menu (and
// gives the memory the load freed back). Until then it takes no input
// and draws nothing but its "LOADING" layout.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

namespace program {

class ExtrasLoadingScreen : public GameScreen {
public:
    ExtrasLoadingScreen();

    void handle_input() override;
    void draw() override {}
};

}  // namespace program
