#pragma once
// LoadingScreen: shown while the assets of the next game load in the
// background. On the master it publishes the loading menu with the levels to
// load; a client opening it for the fifth story stage records the one-time
// unlock the master shows. A survival level sets its biome's music (the
// first level also posts "survival_start"). The screen ends on the master in
// the first tick in which every machine has finished, handing over to the
// game mode's on_next.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "schema/meta_game_global_state.h"

namespace program {

class LoadingScreen : public GameScreen {
public:
    LoadingScreen();

    static bool is_the_right_screen_corresponding_to_global_state_menu(const MetaGameGlobalState::Menu& menu);
    bool is_the_right_screen_corresponding_to_global_state_menu(const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override
    {
        return menu && is_the_right_screen_corresponding_to_global_state_menu(*menu);
    }
    void handle_input() override;
    void update_gui() override;
};

}  // namespace program
