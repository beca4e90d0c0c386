// Players' scores: additions with the survival score buff and the extra
// continue or star rewards, the guarded copy of each score, and the training
// objectives fed from moves.
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_links.h"
#include "gameplay/player_rewards.h"
#include "gameplay/score_guard.h"
#include "schema/game_mode.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/survival/survival_config_data.h"

#include "core/utils_collections.h"

#include <algorithm>
#include <limits>

namespace {

// Clamps only the upper end. A value below the int32_t minimum would be cut by the cast, so
// callers must pass results that cannot fall that low.
int32_t saturated(int64_t value)
{
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

// What the HUD shows of the way to the next reward when a score of `score`
// grows by `amount`: the points left when a multiple of 1000 is crossed,
// else -1.
int32_t reward_hint(int32_t score, int32_t amount)
{
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (!mode || (mode->ScoreForExtraContinue() < 1 && mode->ScoreForExtraStar() < 1)) return -1;
    // A next-reward score of 0 or less gives no hint, and the test below also keeps the modulo
    // from dividing by zero.
    const int32_t next = game::get_score_for_next_extra_continue_or_star(score);
    // The ceiling of score / 1000.0, times 1000, in whole numbers.
    const int64_t thousands = score >= 0 ? (static_cast<int64_t>(score) + 999) / 1000 : score / 1000;
    const int64_t multiple = thousands * 1000;
    if (next <= 0 || !(score < multiple && multiple <= static_cast<int64_t>(score) + amount)) return -1;
    // With score 950, amount 100 and the next reward at 5000, the multiple is 1000, which lies in
    // 951 to 1050, so the hint is 5000 - 1000 % 5000 = 4000.
    return next - static_cast<int32_t>(multiple % next);
}

}  // namespace

// Only ever raises a score: amounts below 1 and unknown player ids are dropped. Direct writes,
// such as the reset to 0 in free training, go through set_score instead.
void GameState::add_score(int32_t playerId, int32_t amount, ScoreIncreaseReasonEnum reason)
{
    if (playerId < 0 || amount < 1 || playerId >= playerStateArray.Length()) return;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    const Fix one = Fix::from_int(1);
    const Fix factor = one + (character ? character->get_buff_amount(SurvivalBuffEnum::score, false, 1, nullptr) : Fix());
    // The factor has 16 fractional bits, and adding 0x8000 before the shift rounds to the nearest
    // point: 5 points at factor 1.5 make 7.5 and give 8. The product is taken in 64 bits and then
    // clamped. A buff that does not lift the factor above one leaves the amount alone.
    if (factor > one) amount = saturated((static_cast<int64_t>(amount) * factor.raw + 0x8000) >> 16);

    PlayerState_s& player = playerStateArray[playerId];
    const int32_t newScore = saturated(static_cast<int64_t>(player.score) + amount);
    // Runs while player.score still holds the old score, so the reward code sees both ends of the
    // step.
    const int32_t earned = player_rewards::apply_continues_or_stars_gained(player, newScore);
    if (earned > 0) {
        // A mode without a score for extra continues rewards stars, so the star pickup's feedback
        // plays in place of the continue's.
        if (game::CurrentGameMode()->ScoreForExtraContinue() < 1) {
            const std::shared_ptr<SurvivalConfigData> survival = main_::get_SurvivalConfig();
            const std::shared_ptr<PickupData> star = survival ? survival->starPickupRef.get() : nullptr;
            if (star) {
                if (character) feedback_links::get().playOnPhysicalObject(star->feedbackRef, character.get(), 1.0f);
                else feedback_links::get().playGlobally(star->feedbackRef, 1.0f);
            }
        } else {
            // The HUD is not told here because onScoreIncreased at the end already reports this
            // gain.
            apply_continue_feedback(playerId, false);
        }
    }
    // Must come before set_score, since reward_hint needs the score from before the gain. An
    // earned reward is reported as 0.
    const int32_t hint = earned > 0 ? 0 : reward_hint(player.score, amount);
    set_score(playerId, newScore);
    if (game::has_view()) game_view_links::get().onScoreIncreased(playerId, amount, reason, hint);
}

// Writes the score together with its scrambled copy. A score written any other way is put back by
// check_scores_untampered on the next update. The id must be a valid index of playerStateArray, as
// only the second array is checked.
void GameState::set_score(int32_t playerId, int32_t score)
{
    playerStateArray[playerId].score = score;
    if (playerId < internalPlayerStateArray.Length())
        internalPlayerStateArray[playerId].previousScrambledScore = score_guard::scramble(score);
}

// Puts back each score that differs from its scrambled copy; the copy wins. The shorter of the two
// arrays sets the range.
void GameState::check_scores_untampered()
{
    const int32_t count = std::min(utils::get_count(playerStateArray), utils::get_count(internalPlayerStateArray));
    for (int32_t id = 0; id < count; ++id) {
        const int32_t kept = score_guard::unscramble(internalPlayerStateArray[id].previousScrambledScore);
        if (playerStateArray[id].score != kept) playerStateArray[id].score = kept;
    }
}

// Plays on the player's character, or globally when the player has none. With notifyHud the HUD
// gets an amount of 0 and a hint of 0, meaning a reward was earned without points.
void GameState::apply_continue_feedback(int32_t playerId, bool notifyHud)
{
    AssetRef_s<FeedbackData>& feedback = main_::get_Globals()->extraContinueFeedback;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    if (character) feedback_links::get().playOnPhysicalObject(feedback, character.get(), 1.0f);
    else feedback_links::get().playGlobally(feedback, 1.0f);
    if (notifyHud && game::has_view())
        game_view_links::get().onScoreIncreased(playerId, 0, ScoreIncreaseReasonEnum::comboBonus, 0);
}

void GameState::record_move(Character& character, TrainingMoveEnum move)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (level) level_links::get().report_training_event(*level, TrainingEvent_s{&character, move, nullptr, nullptr});
}

// The event carries the address of moveName, not a copy, so the string must live through the
// report.
void GameState::on_move_hit(Character& character, const String& moveName, PhysicalObjectBase* target)
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (level)
        level_links::get().report_training_event(*level,
                                                 TrainingEvent_s{&character, TrainingMoveEnum::hit, &moveName, target});
}

// Reported as a hit without a target, under the link's move name or, when it has none,
// "JumpCancel". That fallback is static because the event points at it.
void GameState::on_jump_cancel(Character& character, const String& /*name*/,
                               const std::shared_ptr<CharacterData::Link>& link)
{
    static const String jumpCancel("JumpCancel");
    const bool named = link && !link->moveName.is_null();
    on_move_hit(character, named ? link->moveName : jumpCancel, nullptr);
}
