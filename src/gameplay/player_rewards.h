#pragma once
// The extra continues and stars a score increase earns a player, by the
// current game mode's reward thresholds (game::get_score_for_next_extra_
// continue_or_star). Part of the game step; reads the current thread's game.

#include "schema/player_state.h"

#include <cstdint>

namespace player_rewards {

// Grants one continue (up to 9, in a mode that rewards continues) or one
// star for every threshold between the player's score and `newScore`, before
// the score itself is raised; returns how many were granted.
int32_t apply_continues_or_stars_gained(PlayerState_s& player, int32_t newScore);

}  // namespace player_rewards
