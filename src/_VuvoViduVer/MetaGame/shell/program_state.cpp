/*
 * Defines the start-up step, the two screen stacks and the tick's flags once for the process;
 * which stack is in use is worked out on each call from the shell links and never stored.
 */
#include "_VuvoViduVer/MetaGame/shell/program_state.h"

#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/xna_host.h"

namespace program {

InitStepEnum initStep = InitStepEnum::quickInit;
ScreenManager mainMenu;
ScreenManager pauseMenu;
DemoConfig demoConfig;
bool wasConnectingLastFrame = false;
bool wasPaused = false;
bool isRefreshingLobbyList = false;
bool gameplayShown = false;

ScreenManager& get_ScreenManager()
{
    return shell().in_gameplay() ? pauseMenu : mainMenu;
}

bool get_IsPaused()
{
    return !pauseMenu.IsEmpty();
}

void set_window_title()
{
    static const String key("GAME_TITLE");  // every tick: no allocation for the key
    xna::set_MainWindowTitle(shell().get_string(key).str());
}

}  // namespace program
