#pragma once
// SoundOptionsScreen: music and effects volumes (the audio layer applies them
// at every update) and the earlier games' soundtrack, which is switched at
// once: in the main menu between "menu_main" and "menu_main_kex2", in a game
// by the game mode setting its music again. The soundtrack cannot be changed
// during a survival run (its entry is locked without a reason).
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class SoundOptionsScreen : public MenuScreen {
public:
    SoundOptionsScreen();

    void handle_input() override;
};

}  // namespace program
