#pragma once
// Which list of a leaderboard is meant: the whole board, the part around the
// player, or the player's friends. Persisted as a varint of the value; there
// is no count value, so exactly these three are written and read.

#include "core/record.h"

#include <cstdint>

namespace platform {

enum class LeaderboardTypeEnum : int32_t { global, aroundGlobal, friends };

}  // namespace platform

KEX_ENUM(platform::LeaderboardTypeEnum, global, aroundGlobal, friends)
