#pragma once
// program: the achievement gate and grants, and whether a finished run may
// post its score. An achievement key (the name, followed by the player
// number for a per-player grant) is granted at most once per process: it
// enters achievementIdSet only once the store unlocked and stored it (for
// everyone: on at least one local slot), so a grant that failed or was made
// offline is tried again next time, and one that succeeded is refused from
// then on. Nothing is granted in the demo configuration or in training.
//
// The gate reads the session's meta-game state and player slots; the score
// flag comes through scoreWasFlagged, which the simulation's owner installs
// (without it no score is flagged). Main thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace program {

extern std::set<std::string> achievementIdSet;

// The score-integrity check flagged the run's score.
extern std::function<bool()> scoreWasFlagged;

// True to refuse: no name, demo configuration, training mode, or the key
// already granted.
bool check_achievement(const std::string& name, int32_t player);
void set_achievement_savegame(const std::string& name);
void set_achievement_everyone(const std::string& name);
void set_achievement_for_player(const std::string& name, int32_t player);
// True when the store granted it on that slot.
bool internal_set_achievement_for_player(const std::string& name, int32_t slot);

// Exactly one player, whose playable character allows online leaderboards,
// and a score the integrity check did not flag.
bool can_post_to_leaderboard();

}  // namespace program
