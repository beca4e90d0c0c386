/*
 * Folds recorded runs into best levels in one pass and keeps the result for the process in a
 * single optional. compute works only on the save it is handed and leaves that cache alone;
 * get_stats fills the cache when it is empty, and reset empties it. A reference taken from
 * get_stats must not be used after a reset.
 */
#include "schema/survival_global_stats.h"

#include "schema/save_game.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<SurvivalGlobalStats> cachedStats;

void raise(int32_t& maximum, std::map<int32_t, int32_t>& byKey, int32_t key, int32_t level)
{
    maximum = std::max(maximum, level);
    auto [entry, added] = byKey.try_emplace(key, level);
    if (!added) entry->second = std::max(entry->second, level);
}

}  // namespace

int32_t SurvivalGlobalStats::MaxLevelIdAttained() const
{
    return std::max(maxLevelIdAttainedRandom, maxLevelIdAttainedWeeklyChallenge);
}

SurvivalGlobalStats SurvivalGlobalStats::compute(const SaveGame& save)
{
    SurvivalGlobalStats stats;
    if (save.survivalResultArray.is_null()) return stats;
    for (const auto& run : save.survivalResultArray) {
        if (!run) continue;
        const int32_t players = run->playerArray.is_null() ? 0 : run->playerArray.Length();
        // One player gives that player's character id; otherwise three players give -3, and a null
        // or empty player array gives 0.
        const int32_t key = players == 1 ? run->playerArray[0].playableCharacterId : -players;
        if (run->challengeWeekId >= 0)
            raise(stats.maxLevelIdAttainedWeeklyChallenge, stats.maxLevelIdAttainedWeeklyChallengeByPlayableId, key,
                  run->levelIdAttained);
        else
            raise(stats.maxLevelIdAttainedRandom, stats.maxLevelIdAttainedRandomByPlayableId, key, run->levelIdAttained);
    }
    return stats;
}

const SurvivalGlobalStats& SurvivalGlobalStats::get_stats()
{
    if (!cachedStats) cachedStats = program::saveGame ? compute(*program::saveGame) : SurvivalGlobalStats();
    return *cachedStats;
}

void SurvivalGlobalStats::reset()
{
    cachedStats.reset();
}
