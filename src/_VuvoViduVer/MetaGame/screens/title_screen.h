#pragma once
// TitleScreen: follows the intro videos. It shows its layout (the global
// assets' `titleScreenGui`, with its "press any button" strip) until a
// player presses a button: a face, start or back button of a pad, or Enter,
// Space, Escape or Backspace (the keys a video skips with). The strip asks for
// that press, so the title waits for it, however long, and a press held on
// from the video before does not count. Then it leaves (start_game): the
// story save slots are made three, missing ones empty (-1, -1); the start
// feedback plays; then the main menu opens, or in the demo configuration
// character selection with a story run of the demo's tier. It publishes the
// main menu when made.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

namespace program {

class TitleScreen : public GameScreen {
public:
    TitleScreen();

    // Shows the localised "PRESS_ANY_BUTTON" in the node of that name.
    void update_gui() override;
    void handle_input() override;
    void start_game();
};

}  // namespace program
