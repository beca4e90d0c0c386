#pragma once
// SurvivalRun_s: what the simulation reads of the survival game mode (whose
// class lives with the program): the run's seed and level and its custom
// rules. A plain copy, filled by GameMode::get_SurvivalRun.

#include <cstdint>

// How many bonus dispensers a custom run offers (normal: the generated count).
enum class SurvivalCustomBonusEnum : int32_t { normal = 0, none = 1, alwaysOne = 2, alwaysThree = 3, alwaysFour = 4 };

struct SurvivalRun_s {
    int32_t seed = -1;  // negative: no campaign
    int32_t levelId = -1;
    bool isCustom = false;
    SurvivalCustomBonusEnum customBonus = SurvivalCustomBonusEnum::normal;
    bool customHazards = true;
    bool customDestroyables = true;
    bool customHeal = true;
    bool customWeapons = true;
    bool customElementalBonuses = true;
    bool customElementalStacking = true;
    bool customAllPlayersGetBonus = false;  // a dispenser's bonus goes to every player
};
