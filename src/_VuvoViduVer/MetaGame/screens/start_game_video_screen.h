#pragma once
// StartGameVideoScreen: plays the intro videos one after the other (the
// configuration's list for this platform, get_intro_video_array), each
// skippable by any button. When the last one ends or is skipped the screen
// leaves the stack and opens the intro cut-scene when the configuration has
// a non-empty one, else the title screen. Every video but the first waits,
// before its first frame, for the music's sync entry (at most one second of
// the performance counter), so it starts together with its music.
//
// Data: a configuration without intro videos (no list, or an empty one)
// plays none and goes straight on at the first input turn.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/array.h"
#include "core/string.h"

#include <cstdint>

namespace program {

class StartGameVideoScreen : public GameScreen {
public:
    StartGameVideoScreen();

    int32_t videoId = 0;

    void start_video();
    void update_gui() override {}
    void handle_input() override;
    void draw() override;

private:
    void leave();
    Array<String> videoNames;
};

}  // namespace program
