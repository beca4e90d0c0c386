#pragma once
// LobbyFiltersScreen: the join screen's filters popup. Left and right change
// the game-mode and difficulty filters of the last join screen of the
// main-menu stack in place; select, like cancel, closes the popup, and the
// join screen asks for the list again when it regains the focus. Without a
// join screen below it the popup has no entries. Nothing is saved.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class LobbyFiltersScreen : public MenuScreen {
public:
    LobbyFiltersScreen();

    void update_gui() override;

private:
    String okLabel;
};

}  // namespace program
