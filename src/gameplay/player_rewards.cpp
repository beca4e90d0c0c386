/*
 * Walks the reward thresholds upward from the player's current score and credits the player at
 * each one the new score reaches, leaving player.score itself untouched.
 */
#include "gameplay/player_rewards.h"

#include "gameplay/game.h"
#include "schema/game_mode.h"

namespace player_rewards {

int32_t apply_continues_or_stars_gained(PlayerState_s& player, int32_t newScore)
{
    constexpr int32_t maxContinues = 9;
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    int32_t score = player.score;
    int32_t count = 0;
    for (;;) {
        const int32_t threshold = game::get_score_for_next_extra_continue_or_star(score);
        // Reaching a threshold exactly counts. One that does not rise above the score ends the
        // walk, which could otherwise loop forever.
        if (threshold <= score || newScore < threshold) return count;
        if (mode->ScoreForExtraContinue() > 0) {
            // At nine continues the threshold is passed without a grant and is not counted.
            if (player.continues < maxContinues) {
                ++player.continues;
                ++count;
            }
        } else {
            ++player.starCount;
            ++count;
        }
        score = threshold;
    }
}

}  // namespace player_rewards
