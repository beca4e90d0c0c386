/*
 * Answers the GUI's questions about screens, pause, lobby and results by reading the program's
 * state at each call, so a change of stack or screen needs no new installation. Screens are handed
 * out as raw pointers that give the caller no share in their ownership; they should be used at
 * once and not stored.
 */
#include "_VuvoViduVer/MetaGame/program/gui_program_links_install.h"

#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/results/survival_history_screen.h"
#include "gui/gui_program_links.h"

namespace program {

GuiScreen* gui_top_screen()
{
    return get_ScreenManager().TopScreen().get();
}

GuiScreen* gui_character_selection_screen()
{
    for (const auto& screen : get_ScreenManager().screenList)
        if (auto* selection = dynamic_cast<CharacterSelectionScreen*>(screen.get())) return selection;
    return nullptr;
}

GuiScreen* gui_top_menu_stack_screen()
{
    return mainMenu.TopScreen().get();
}

GuiScreen* gui_top_pause_stack_screen()
{
    return pauseMenu.TopScreen().get();
}

bool gui_paused()
{
    return !pauseMenu.IsEmpty();
}

bool gui_demo_forces_two_players()
{
    // The four-player flag wins: with both flags set, the answer is false.
    return demoConfig.forceOffline2p && !demoConfig.forceOffline4p;
}

bool gui_refreshing_lobby_list()
{
    return isRefreshingLobbyList;
}

std::shared_ptr<SurvivalResult> gui_survival_screen_result()
{
    // The first screen of either kind in list order decides, even when its result is null; later
    // screens are then not looked at.
    for (const auto& screen : mainMenu.screenList) {
        if (const auto* shown = dynamic_cast<const SurvivalResultScreen*>(screen.get())) return shown->result;
        if (const auto* history = dynamic_cast<const SurvivalHistoryScreen*>(screen.get())) return history->result;
    }
    return nullptr;
}

std::optional<Array<uint8_t>> survival_result_bonus_ids(int32_t playerIndex)
{
    // An empty optional means there is no such player, while an empty array means the player
    // exists without bonus ids. With two players, index 2 gives the former; index 1 with a null id
    // array gives the latter. The null check on playerArray has to come before its length is read.
    const std::shared_ptr<SurvivalResult> result = gui_survival_screen_result();
    if (!result || result->playerArray.is_null() || playerIndex < 0 || playerIndex >= result->playerArray.Length())
        return std::nullopt;
    const Array<uint8_t>& ids = result->playerArray[playerIndex].bonusIdArray;
    return ids.is_null() ? Array<uint8_t>(0) : ids;
}

void install_gui_program_links()
{
    // The entries are matched by position, so their order must follow the fields of
    // GuiProgramLinks. Several share a signature, such as the functions returning bool, and
    // swapping two of those would still compile.
    guiProgramLinks = GuiProgramLinks{gui_top_screen,
                                      gui_character_selection_screen,
                                      gui_paused,
                                      gui_demo_forces_two_players,
                                      gui_top_menu_stack_screen,
                                      gui_top_pause_stack_screen,
                                      get_CurrentMenuMainAnimationCursor,
                                      gui_refreshing_lobby_list,
                                      get_StageSummaryScreenPayload,
                                      gui_survival_screen_result};
}

}  // namespace program
