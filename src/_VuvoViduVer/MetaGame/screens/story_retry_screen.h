#pragma once
// StoryRetryScreen: the menu the campaign shows after a lost story stage:
// retry the stage, change characters, read how to play or give up; left and
// right choose the story help level, cycling through "none" (-1) and each
// level of the gameplay configuration's story help. On the master it
// publishes the retry submenu so clients show the matching screen.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class StoryRetryScreen : public MenuScreen {
public:
    explicit StoryRetryScreen(bool isGameOver);

    // Opened from the campaign's game-over handling (else its retry handling);
    // the screen behaves the same for both.
    bool isGameOver = false;

    void handle_input() override;

    // The help level after a step: -1..n-1, wrapping at both ends.
    static int32_t stepped_help(int32_t helpId, int32_t step, int32_t levelCount);
};

}  // namespace program
