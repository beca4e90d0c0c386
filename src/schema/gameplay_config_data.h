#pragma once
// Gameplay tuning: GameplayConfigData, the one "GameplayConfig" data asset
// that the meta-game configuration names, and DifficultySettings, the tuning
// of one difficulty level, which occurs only nested in other records.
//
// DifficultySettings is whole. GameplayConfigData so far holds the two rank
// coefficients from which the lower ranks' score thresholds derive; the rest
// of the tuning comes with its record family, under the same field numbers.
// Stored fields a record does not declare yet are skipped.
//
// Immutable once read, like every data asset.

#include "core/fix.h"
#include "persistence/record.h"

class DifficultySettings {
public:
    int32_t continues = 5;
    Fix aiNoAttackAfterAttackDurationCoef = 1;
    int32_t maxEnemiesAttackingAtTheSameTime = 1;
    Fix enemyLifeCoef = 1;
    Fix enemyMultiplier = 1;
    int32_t starMoveCount = 1;
    int32_t maxEnnemiesForReinforcements = 5;
    int32_t tokenMovePercentage = 50;
    Fix moveTowardTargetAdditionalSpeed;
    Fix specialMovesLifeCostMultiplier = 1;
    bool is3p4pExceptionsEnabled = true;
    int32_t continuesArcade = 5;
    float sRankMultiplier = 1.0f;
    float xpMultiplier = 1.0f;
    Fix smallMoveSpeedMultiplier = 1;
    Fix waitDurationMultiplier = 1;
    Fix playersDamagesTakenMultiplier = 1;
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

class GameplayConfigData {
public:
    // The C rank's threshold coefficient (c) and what is taken off it (s):
    // see main_::get_score_for_rank.
    float cRankCoef = 0.5f;
    float cRankCoefSup = 0.2f;
};
KEX_CLASS(GameplayConfigData,
    KEX_FIELD(147, cRankCoef),
    KEX_FIELD(159, cRankCoefSup),
    KEX_PROTO_ROOT)
