#pragma once
// How a client machine follows the host's menus outside a game.
//
// has_switched_to_menu<T>: the replicated menu is a T, and the main-menu
// stack is empty, or its top screen is not a client screen, or that screen
// does not accept the menu.
// set_client_main_menu_screen: empties the main-menu stack, marks the screen
// as a client screen and pushes it (its first GUI update runs).
// follow_host_menu: on a client outside a game, a main-menu record of the
// host puts the wait-for-host box in place, a character-selection record
// the client's own character selection, a video record that video (its name
// checked by the video screen before any file is opened), a cut-scene record
// those cut-scenes, a loading record the loading screen, a stage-summary
// record the client's own summary of the stage and a survival-result record
// its own result of the run (each built into its own save game). A
// main-menu or character-selection record also empties the run's kill
// counts, as the host's start of a run does.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/online/global_state.h"

#include <memory>

namespace program {

template <class T>
bool has_switched_to_menu()
{
    const auto& menu = online::GlobalState()->currentMenu;
    if (!std::dynamic_pointer_cast<T>(menu)) return false;
    const std::shared_ptr<GameScreen> top = mainMenu.TopScreen();
    return !top || !top->isClient || !top->is_the_right_screen_corresponding_to_global_state_menu(menu);
}

void set_client_main_menu_screen(std::shared_ptr<GameScreen> screen);
void follow_host_menu();

}  // namespace program
