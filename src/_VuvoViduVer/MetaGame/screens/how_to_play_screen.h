#pragma once
// HowToPlayScreen: the two pages of control explanations (basic, then
// advanced), whose pictures follow player 1's control options (legacy
// scheme, star move and back attack inputs). Select turns to the advanced
// page, then closes; cancel does nothing, so the hints offer select alone
// ("Continue", then "Back"). The data's `guiHowToPlay` is
// expected to hold the two pages; a page it lacks shows nothing. A settings
// record with fewer than four pads is completed with default pads first.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

namespace program {

class HowToPlayScreen : public GameScreen {
public:
    HowToPlayScreen();

    bool advanced = false;

    // The layout, subtitle and background of the current page.
    void init();
    void update_gui() override;
    void handle_input() override;
};

}  // namespace program
