#pragma once
// PlayerCountScreen: gathers this machine's local players before an online
// lobby. It has no entries: select on an unassigned source adds it as a new
// local player, cancel on an assigned source other than player 0's removes
// it; cancel on the source that opened the screen closes it, and select on
// that source (when nothing changed in the turn) goes on to the lobby browser
// (connected and on the join path) or character selection. The GUI's online
// player count never exceeds the players with a character minus one.
//
// init (also the main menu's join path): the GUI's slot context cleared,
// every local source unassigned and, unless this machine is a client, the
// given source made player 0.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class PlayerCountScreen : public MenuScreen {
public:
    explicit PlayerCountScreen(int32_t controllerId);

    bool newLobbyRequest = false;
    bool hostCreationRequested = false;
    int32_t masterControllerId = -1;

    static void init(int32_t controllerId);
    void handle_input() override;
};

}  // namespace program
