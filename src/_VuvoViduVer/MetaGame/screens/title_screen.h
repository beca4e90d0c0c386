#pragma once
// TitleScreen: follows the intro videos. It shows its layout (the global
// assets' `titleScreenGui`) until its first input turn, and leaves on that
// turn without waiting for a button (start_game): the story save slots are
// made three, missing ones empty (-1, -1); the start feedback plays; then the
// main menu opens, or in the demo configuration character selection with a
// story run of the demo's tier. It publishes the main menu when made.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

namespace program {

class TitleScreen : public GameScreen {
public:
    TitleScreen();

    // Shows the localised "PRESS_ANY_BUTTON" in the node of that name.
    void update_gui() override;
    void handle_input() override { start_game(); }
    void start_game();
};

}  // namespace program
