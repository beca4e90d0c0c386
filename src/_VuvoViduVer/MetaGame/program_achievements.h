#pragma once
// program: the achievement gate and grants, and whether a finished run may
// post its score. An achievement key (the name, followed by the player
// number for a per-player grant) is granted at most once per process: it
// enters achievementIdSet only once the store unlocked and stored it (for
// everyone: on at least one local slot), so a grant that failed or was made
// offline is tried again next time, and one that succeeded is refused from
// then on. Nothing is granted in the demo configuration or in training.
//
// What the gate reads of the running session comes through storeSessionSeams,
// which the online session installs (without it: no meta-game state, no
// local slot, no score flag). Main thread only.

#include "schema/meta_game_global_state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace program {

extern std::set<std::string> achievementIdSet;

struct StoreSessionSeams {
    // The replicated meta-game state.
    std::function<std::shared_ptr<MetaGameGlobalState>()> metaGameState;
    // The controller of a player slot that exists, is local to this machine
    // and has a controller; nothing otherwise.
    std::function<std::optional<int32_t>(int32_t slot)> localSlotController;
    // The score-integrity check flagged the run's score.
    std::function<bool()> scoreWasFlagged;
};
extern StoreSessionSeams storeSessionSeams;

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
