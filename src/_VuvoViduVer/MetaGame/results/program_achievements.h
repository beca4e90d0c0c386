#pragma once
// program: the achievement gate and grants, and whether a finished run may
// post its score. An achievement key (the name, followed by the player
// number for a per-player grant) is granted at most once per process: the
// gate records it in achievementIdSet when it is first asked, whatever the
// store then answers, so a stage without damage or a summary while the store
// refuses grants and logs it once, not at every stage. Nothing is granted in
// the demo configuration or in training.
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
// already granted; otherwise records the key as granted and answers false.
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
