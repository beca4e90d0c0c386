#pragma once
// DemoEndScreen: ends a session of the demo configuration (the campaign's
// demo end, a demo versus match). It shows the campaign-end layout with the
// stage-clear music and, once 900 ticks have passed (on tick 901), leaves
// any lobby and restarts the front end at the intro videos.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

#include <cstdint>

namespace program {

class DemoEndScreen : public GameScreen {
public:
    static constexpr int32_t duration = 900;

    DemoEndScreen();

    int32_t timer = 0;

    float get_main_animation_cursor() override { return static_cast<float>(timer) / 120.0f; }
    void handle_input() override;
};

}  // namespace program
