#pragma once
// HudOptionsScreen: the in-game HUD's settings (arrow, player and enemy bars,
// combo counter, the go-right hint, messages, ping, network statistics,
// survival level), written into the settings at once; the HUD reads them at
// its next frame. Opened from the pause menu it hides the menu panels so the
// game shows through.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class HudOptionsScreen : public MenuScreen {
public:
    HudOptionsScreen();

    bool get_ForceNoMenuBlur() override;
    void update_gui() override;
};

}  // namespace program
