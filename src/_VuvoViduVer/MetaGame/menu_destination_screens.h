#pragma once
// The screens the menus open: options, controls, how-to-play, extras,
// lobby join, leaderboards and the survival intro.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/extras_loading_screen.h"
#include "_VuvoViduVer/MetaGame/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/options_screen.h"
#include "_VuvoViduVer/MetaGame/survival_intro_screen.h"
