#pragma once
// The screens that the game modes open between levels: those built so far
// (character selection, cut-scenes, videos, story retry, the stage
// summary, the credits) and, in their smallest form until their own screens
// arrive, the others, each a plain GameScreen.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/credits_screen.h"
#include "_VuvoViduVer/MetaGame/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/game_screen.h"
#include "_VuvoViduVer/MetaGame/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/story_retry_screen.h"
#include "_VuvoViduVer/MetaGame/survival_screen.h"
#include "core/array.h"
#include "core/string.h"
#include "persistence/asset_ref.h"

#include <cstdint>

class GuiNodeData;

namespace program {

class SurvivalResultScreen : public GameScreen {};


}  // namespace program
