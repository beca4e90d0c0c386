/*
 * Offers the join screen's two filters in a popup that edits the same Filters object, so no result
 * has to be passed back. The constructor finds that object on the main-menu stack and binds one
 * entry to each field; selecting either entry just cancels the popup.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_filters_screen.h"

#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "schema/main_root_content.h"

#include <string>

namespace program {

LobbyFiltersScreen::LobbyFiltersScreen() : MenuScreen(String("BTN_FILTERS"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiLobbyFilter;
    isPopup = true;
    okLabel = String("[0] " + std::string(main_::get_string(String("BTN_OK")).view_or_empty()));
    std::shared_ptr<LobbyJoinScreen::Filters> filters;
    // There is no break, so the last join screen in the list wins. Copying the shared pointer also
    // keeps the filters alive as long as the entries use them.
    for (const std::shared_ptr<GameScreen>& screen : mainMenu.screenList)
        if (const auto* join = dynamic_cast<const LobbyJoinScreen*>(screen.get())) filters = join->lobbyFilters;
    if (!filters) return;
    const auto close = [this](int32_t) { on_cancel(); };
    add_menu_entry_enum<LobbyJoinScreen::GameModeFilterEnum>(main_::get_string(String("LOBBY_FILTER_GAMEMODE")), filters,
                                                             "gameMode", 0, nullptr)
        .selectedAction = close;
    add_menu_entry_enum<LobbyJoinScreen::DifficultyFilterEnum>(main_::get_string(String("LOBBY_FILTER_DIFFIFULTY")), filters,
                                                               "difficulty", 0, nullptr)
        .selectedAction = close;
}

void LobbyFiltersScreen::update_gui()
{
    set_label(aMenuAction, okLabel);
    // Select and cancel do the same here, so only one label is shown.
    set_label(bMenuAction, String());
    GameScreen::update_gui();
}

}  // namespace program
