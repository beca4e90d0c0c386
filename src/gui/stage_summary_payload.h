#pragma once
// StageSummaryPayload: the numbers a stage summary shows, one record for the
// whole team and one PlayerResult per player. The stage summary screen (in
// the program) computes it and eases its displayed copy toward it; the GUI's
// value resolvers and player panels read the displayed copy through
// guiProgramLinks.stageSummaryPayload. A number of -1 is not yet revealed.
//
// Plain values; main thread only.

#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_ref.h"

#include <cstdint>
#include <memory>

class CharacterData;

class StageSummaryPayload {
public:
    class PlayerResult {
    public:
        AssetRef_s<CharacterData> character;
        float baseScore = 0;
        float life = 0;
        float continues = 0;
        float stars = 0;
        float timeBonus = 0;
        float lifeBonus = 0;
        float starBonus = 0;
        float score = 0;
        float extraContinuesGained = 0;
        bool displayExtraContinue = false;
        float rankAmongPlayers = 0;
        bool noDamage = false;
    };

    float totalScore = 0;
    float totalTime = 0;
    float scoreMultiplier = 0;
    int32_t totalRank = -1;
    List<std::shared_ptr<PlayerResult>> playerResultList = List<std::shared_ptr<PlayerResult>>::make();
    int32_t unlockedPackId = -1;
    float previousXp = 0;
    int32_t xpBonusScore = 0;
    int32_t xpBonusNewRank = 0;
    int32_t xpBonusNewCharacter = 0;
    List<int32_t> xpBonusNewRankList = List<int32_t>::make();
    String xpBonusNewCharacterId;  // none without that bonus
};
