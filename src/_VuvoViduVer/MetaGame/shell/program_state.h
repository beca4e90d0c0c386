#pragma once
// The process-wide state of the program class that start-up, the tick and
// the screens share: the start-up step, the two screen stacks (the front
// end's, and the pause menus of a running game), the demo configuration and
// the previous tick's lobby and pause flags.
//
// Threads: the main thread only.

#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "core/record.h"

#include <cstdint>

namespace program {

enum class InitStepEnum : int32_t {
    quickInit = 0,
    assetCache = 1,
    wwise = 2,
    preLoading = 3,
    loading = 4,
    overAndOut = 5,
    count = 6,  // start-up finished
};

// The values of the demo configuration, one instance for the process.
struct DemoConfig {
    int32_t challengeTier = 1;
    bool forceOffline2p = false;
    bool forceOffline4p = false;
    bool battle = false;
    int32_t demoResetDuration = 12;
    float demoResetTimer = 0;  // back to 0 at every game reset
};
// Described (never persisted) so that the options menu's selectors bind its
// values by name.
KEX_CLASS(DemoConfig,
    KEX_FIELD(1, challengeTier),
    KEX_FIELD(2, forceOffline2p),
    KEX_FIELD(3, forceOffline4p),
    KEX_FIELD(4, battle),
    KEX_FIELD(5, demoResetDuration))

extern InitStepEnum initStep;
extern ScreenManager mainMenu;
extern ScreenManager pauseMenu;
extern DemoConfig demoConfig;
extern bool wasConnectingLastFrame;
extern bool wasPaused;
// A lobby list asked of the store has not arrived yet: set by the join
// screen that asks, cleared by whichever join screen sees it arrive.
extern bool isRefreshingLobbyList;
// The running gameplay view has shown a frame. A session starts with it
// false: its first frame is drawn out of sight (the frame shows black),
// so that what a first draw costs (programs compiled for new state
// combinations, textures uploaded, glyphs rasterised, render targets made)
// stays in the loading and off the first frame a player sees.
extern bool gameplayShown;

// The pause stack during gameplay, the main-menu stack otherwise.
ScreenManager& get_ScreenManager();
bool get_IsPaused();
// The window title: the localised "GAME_TITLE".
void set_window_title();

}  // namespace program
