#pragma once
// The screens that the game modes open between levels: character
// selection, cut-scenes, videos, story retry, the stage summary, the
// credits, the survival menu and the survival result.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"
#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/screens/story_retry_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"

