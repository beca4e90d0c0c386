#pragma once
// The screens the menus open: those built so far (options, controls,
// how-to-play, extras, lobby join, leaderboards) and, in their smallest form
// until their own behaviour arrives, the others: each keeps what it was
// opened with.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/extras_loading_screen.h"
#include "_VuvoViduVer/MetaGame/game_screen.h"
#include "_VuvoViduVer/MetaGame/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/options_screen.h"

#include <cstdint>

namespace program {

class SurvivalIntroScreen : public GameScreen {};

}  // namespace program
