#pragma once
// GraphicsOptionsScreen: screen shakes, luminosity (the gamma of the final
// pass), full screen (switched at the framework's next update), the pads'
// button pictures, and the advanced video settings. During a game, while the
// cursor is on the luminosity, the menu panels are hidden so the game shows
// through; the gamma panel ("GAMMA") shows only on the luminosity, in menus
// and during games alike.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class GraphicsOptionsScreen : public MenuScreen {
public:
    GraphicsOptionsScreen();

    bool get_ForceNoMenuBlur() override;
    void update_gui() override;

private:
    String luminosityText;  // the luminosity entry's text, made once
};

}  // namespace program
