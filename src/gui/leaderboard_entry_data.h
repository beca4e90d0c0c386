#pragma once
// LeaderboardEntryData: one row of the leaderboard screen, which the screen
// attaches to the row's menu entry (MenuEntry::userData) and the row's
// layout shows through the leaderboards_* values. The screen tags each entry
// with its board (subMenuId: 0 local best, 1 around the user, 2 global,
// 3 friends).
//
// Plain values; main thread only.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/sprite_data.h"

#include <cstdint>

class LeaderboardEntryData {
public:
    String userName;
    String multiplayerId;
    int32_t position = 0;
    int32_t time = 0;  // frames
    int32_t score = 0;
    AssetRef_s<SpriteData> character;  // the row's character face; unset for none
    AssetRef_s<SpriteData> rank;       // the row's rank sprite; unset for none
};
