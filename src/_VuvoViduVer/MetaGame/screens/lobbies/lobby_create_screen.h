#pragma once
// LobbyCreateScreen: the popup of character selection that creates an online
// lobby for the game being set up. Left and right choose the lobby type
// (public or private) and, with four-player online, the places offered to
// other machines (1 to 4 minus the local players; without four-player online
// always 1); select creates the lobby, advertising the game in its metadata
// (lobby_metadata.h), saves the settings and closes the popup, whose progress
// character selection shows. Without the online service select shows
// "JOIN_NO_ONLINE" and the popup stays. Cancel closes it and creates nothing.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "store/store_client.h"

namespace program {

class LobbyCreateScreen : public MenuScreen {
public:
    LobbyCreateScreen();

    void update_gui() override;
    void handle_input() override;

    // 1 is a private lobby; 0 and any other value a public one.
    static platform::LobbyTypeEnum get_lobby_type(int32_t lobbyMode);

private:
    String okLabel;
    String cancelLabel;
};

}  // namespace program
