#pragma once
// LeaderboardCtx: which leaderboard the GUI shows. The leaderboard context
// component sets the record it came from and the index in its list; the id,
// display name and entry keep their initial values. Main thread only.

#include "core/string.h"
#include "schema/gui/gui_placement_components.h"

#include <cstdint>
#include <memory>

class LeaderboardCtx {
public:
    String currentLeaderboardId = "";
    String currentLeaderboardDisplayName;
    std::shared_ptr<const GuiSetLeaderboardContextData> leaderboardContextData;
    int32_t currentLeaderboardEntry = 0;
    int32_t currentLeaderboardIndex = 0;
};
