/*
 * Answers the GUI's questions from the program's screen stacks and configuration.
 * install_gui_program_links puts the functions into one table, and they are evaluated when called,
 * so the GUI sees the current state rather than a copy from installation time. The screens come
 * back as raw pointers that keep nothing alive.
 */
#include "_VuvoViduVer/MetaGame/gui_program_links_install.h"

#include "_VuvoViduVer/MetaGame/mode_screens.h"
#include "_VuvoViduVer/MetaGame/program_session.h"
#include "_VuvoViduVer/MetaGame/program_state.h"
#include "_VuvoViduVer/MetaGame/screen_manager.h"
#include "gui/gui_program_links.h"

namespace program {

GuiScreen* gui_top_screen()
{
    return get_ScreenManager().TopScreen().get();
}

GuiScreen* gui_character_selection_screen()
{
    // Takes the first match in list order; the cast skips screens of other kinds.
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
    // The four-player setting wins when both are set.
    return demoConfig.forceOffline2p && !demoConfig.forceOffline4p;
}

bool gui_refreshing_lobby_list()
{
    return isRefreshingLobbyList;
}

// The survival result and history screens do not show a recorded run yet
// (SurvivalResultScreen is still a plain screen), so there is none to show.
std::shared_ptr<SurvivalResult> gui_survival_screen_result()
{
    return nullptr;
}

void install_gui_program_links()
{
    // Matched by position: the screen getters share one signature, so swapping two of them would
    // still compile.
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
