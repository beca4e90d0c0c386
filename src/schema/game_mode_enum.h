#pragma once
// GameModeEnum: the kinds of game mode (the meta-game state's family). The
// command that tests the current mode stores one; `count` is a declared
// value like the others.

#include "core/record.h"

#include <cstdint>

enum class GameModeEnum : int32_t {
    none = 0,
    ChallengeOrCampaign = 1,
    Versus = 2,
    LevelTest = 3,
    Survival = 4,
    Training = 5,
    count = 6,
};
KEX_ENUM(GameModeEnum, none, ChallengeOrCampaign, Versus, LevelTest, Survival, Training, count)
