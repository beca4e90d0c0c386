#pragma once
// SurvivalGlobalStats: the best survival levels reached, over every run the
// save game recorded: for random runs and weekly runs, overall and by key
// (the playable character of a one-player run, minus the player count of a
// run of several players: -2, -3, -4). Computed from
// program::saveGame->survivalResultArray on the first get_stats and kept
// until reset, which whoever adds a run calls.
//
// Main thread only. A cached get_stats allocates nothing.

#include <cstdint>
#include <map>

class SaveGame;

class SurvivalGlobalStats {
public:
    int32_t maxLevelIdAttainedRandom = 0;
    int32_t maxLevelIdAttainedWeeklyChallenge = 0;
    std::map<int32_t, int32_t> maxLevelIdAttainedRandomByPlayableId;
    std::map<int32_t, int32_t> maxLevelIdAttainedWeeklyChallengeByPlayableId;

    int32_t MaxLevelIdAttained() const;

    // The statistics of the process's save game (an absent save counts as
    // one without runs).
    static const SurvivalGlobalStats& get_stats();
    static void reset();
    // The statistics of one save game's runs.
    static SurvivalGlobalStats compute(const SaveGame& save);
};
