#pragma once
// SurvivalIntroScreen: the survival splash. It starts the survival menu
// music and waits for the host's select, which opens the survival menu in
// its place; cancel goes back.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class SurvivalIntroScreen : public MenuScreen {
public:
    SurvivalIntroScreen();

    void handle_input() override;
};

}  // namespace program
