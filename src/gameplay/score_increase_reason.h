#pragma once
// Why a player's score went up, as the score rules tell the HUD.

#include <cstdint>

enum class ScoreIncreaseReasonEnum : int32_t { hitEnemy = 0, comboBonus = 1, pickup = 2 };
