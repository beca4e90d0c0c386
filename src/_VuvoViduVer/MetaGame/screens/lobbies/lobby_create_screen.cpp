/*
 * Builds a small settings popup whose selectors edit the shared config directly, then turns those
 * settings into a lobby request. The constructor sets up the selectors and brings the stored
 * player count into line with the places available. handle_input lets the base menu change values
 * first and acts on select afterwards, so the request uses what the player sees. The config is
 * written to disk only once a lobby has been requested.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"

#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_metadata.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/save_files.h"
#include "platform/store_services.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <string>

namespace program {

namespace {

String text_of(const char* key)
{
    return main_::get_string(String(key));
}

}  // namespace

LobbyCreateScreen::LobbyCreateScreen() : MenuScreen(String("LOBBY_CREATE_GAME"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiLobbyFilter;
    isPopup = true;
    okLabel = String("[0] " + std::string(text_of("BTN_OK").view_or_empty()));
    cancelLabel = String("[0] " + std::string(text_of("BTN_CANCEL").view_or_empty()));

    auto& type = add_menu_entry_selector<int32_t>(text_of("LOBBY_FILTER_TYPE"), config, "lobbyMode", 0);
    // These values go straight into config->lobbyMode and are the ones get_lobby_type reads.
    type.optionList = {0, 1};
    type.end_init();
    type.OptionToString = [](const int32_t& value) {
        if (value == 0) return text_of("LOBBYTYPE_PUBLICLOBBY");
        if (value == 1) return text_of("LOBBYTYPE_PRIVATELOBBY");
        return String("ERROR LOBBY TYPE " + std::to_string(value));
    };
    // The entry gets no select action of its own; select is handled for the whole popup in
    // handle_input.
    type.selectedAction = nullptr;

    if (online::MaxPlayerCountOnline() != 4) {
        config->maxOnlinePlayers = 1;
        return;
    }
    // With two local players there are 4 - 2 = 2 places: a stored 3 becomes 2, a stored 1 stays,
    // and a stored 0 or less becomes 1.
    const int32_t places = 4 - online::get_local_player_count();
    config->maxOnlinePlayers = config->maxOnlinePlayers <= 0 ? 1 : std::min(config->maxOnlinePlayers, places);
    if (places < 1) return;  // every place is taken here: nothing to offer
    auto& offered = add_menu_entry_selector<int32_t>(text_of("MAX_ONLINE_PLAYER"), config, "maxOnlinePlayers", 0);
    for (int32_t count = 1; count <= places; ++count) offered.optionList.push_back(count);
    offered.end_init();
    offered.selectedAction = nullptr;
}

platform::LobbyTypeEnum LobbyCreateScreen::get_lobby_type(int32_t lobbyMode)
{
    // A damaged or unknown stored mode therefore still gives a valid lobby type, although its
    // selector text reads as an error.
    return lobbyMode == 1 ? platform::LobbyTypeEnum::privateLobby : platform::LobbyTypeEnum::publicLobby;
}

void LobbyCreateScreen::update_gui()
{
    set_label(aMenuAction, okLabel);
    set_label(bMenuAction, cancelLabel);
    GameScreen::update_gui();
}

void LobbyCreateScreen::handle_input()
{
    MenuScreen::handle_input();
    if (!is_just_pressed(ActionEnum::select)) return;
    // Checked before anything is requested or saved, so the player can try again from the same
    // popup.
    if (!platform::online_service_is_connected()) {
        add_message_box_screen(text_of("JOIN_NO_ONLINE"));
        return;
    }
    online::host_start_create_lobby(config->maxOnlinePlayers, get_lobby_type(config->lobbyMode),
                                    lobby_metadata_of(online::GlobalState()->gameMode.get()));
    platform::save_config(box(config));
    remove_self();
}

}  // namespace program
