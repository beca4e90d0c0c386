#pragma once
// DifficultySettings: the tuning of one difficulty level: continues, enemy
// life, number and aggressiveness, star moves, damage taken, score for extra
// continues, rank and experience multipliers. Always nested: in the gameplay
// configuration (versus and allies), the meta-game configuration, challenge
// directors and survival difficulties. Construction gives every member its
// initial value, which a reader keeps for a field the stored record lacks.

#include "core/fix.h"
#include "core/record.h"

#include <cstdint>

class DifficultySettings {
public:
    int32_t continues = 5;
    Fix aiNoAttackAfterAttackDurationCoef = Fix::from_int(1);
    int32_t maxEnemiesAttackingAtTheSameTime = 1;
    Fix enemyLifeCoef = Fix::from_int(1);
    Fix enemyMultiplier = Fix::from_int(1);
    int32_t starMoveCount = 1;
    int32_t maxEnnemiesForReinforcements = 5;
    int32_t tokenMovePercentage = 50;
    Fix moveTowardTargetAdditionalSpeed;
    Fix specialMovesLifeCostMultiplier = Fix::from_int(1);
    bool is3p4pExceptionsEnabled = true;  // a far more aggressive AI with 3 or 4 players; not for allies
    int32_t continuesArcade = 5;
    float sRankMultiplier = 1.0f;
    float xpMultiplier = 1.0f;
    Fix smallMoveSpeedMultiplier = Fix::from_int(1);  // grabs too
    Fix waitDurationMultiplier = Fix::from_int(1);
    Fix playersDamagesTakenMultiplier = Fix::from_int(1);
    int32_t scoreForExtraContinue = 8000;
    int32_t scoreForExtraContinueArcade = 30000;
    bool alwaysPassTokenDecorator = false;
};
KEX_CLASS(DifficultySettings,
    KEX_FIELD(1, continues),
    KEX_FIELD(2, aiNoAttackAfterAttackDurationCoef),
    KEX_FIELD(3, maxEnemiesAttackingAtTheSameTime),
    KEX_FIELD(4, enemyLifeCoef),
    KEX_FIELD(5, enemyMultiplier),
    KEX_FIELD(6, starMoveCount),
    KEX_FIELD(7, maxEnnemiesForReinforcements),
    KEX_FIELD(8, tokenMovePercentage),
    KEX_FIELD(9, moveTowardTargetAdditionalSpeed),
    KEX_FIELD(11, specialMovesLifeCostMultiplier),
    KEX_FIELD(12, is3p4pExceptionsEnabled),
    KEX_FIELD(13, continuesArcade),
    KEX_FIELD(14, sRankMultiplier),
    KEX_FIELD(15, xpMultiplier).label("xp multiplier"),
    KEX_FIELD(16, smallMoveSpeedMultiplier),
    KEX_FIELD(17, waitDurationMultiplier),
    KEX_FIELD(18, playersDamagesTakenMultiplier),
    KEX_FIELD(19, scoreForExtraContinue),
    KEX_FIELD(20, scoreForExtraContinueArcade),
    KEX_FIELD(21, alwaysPassTokenDecorator))
