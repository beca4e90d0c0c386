#pragma once
// The screens that the game modes open between levels: character
// selection, cut-scenes, videos, story retry, the stage summary, the
// credits, the survival menu and the survival result.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/credits_screen.h"
#include "_VuvoViduVer/MetaGame/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/game_screen.h"
#include "_VuvoViduVer/MetaGame/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/story_retry_screen.h"
#include "_VuvoViduVer/MetaGame/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/survival_screen.h"

