#pragma once
// The screens the menus open: options, controls, how-to-play, extras,
// lobby join, leaderboards and the survival intro.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/extras_loading_screen.h"
#include "_VuvoViduVer/MetaGame/screens/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_intro_screen.h"
