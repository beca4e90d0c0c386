/*
 * Answers the score, continue and combo values as text or as a number for the player or character
 * bound in gui_context. A score is looked for in the running game, the stage summary, the survival
 * result and the online global state, in that order. The first source present decides, even when
 * it has no entry for the player. Both public functions return nullopt for a value they do not
 * handle.
 */
#include "gui/gui_context.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "gui/saturating_int.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "platform/online/global_state.h"
#include "render/com.h"
#include "schema/meta_game_global_state.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gui_values {

namespace {

// Clamped access: the index held inside the array; none for an absent or empty one.
const PlayerState_s* clamped(const Array<PlayerState_s>& players, int32_t index)
{
    // The length test has to come first: an empty array would give std::clamp an upper bound of -1
    // below its lower bound of 0, which it does not allow.
    if (players.is_null() || players.Length() == 0) return nullptr;
    return &players[std::clamp(index, 0, players.Length() - 1)];
}

// Bounded access: none outside the array.
const PlayerState_s* bounded(const Array<PlayerState_s>& players, int32_t index)
{
    if (players.is_null() || index < 0 || index >= players.Length()) return nullptr;
    return &players[index];
}

// An index outside the array reads the nearest player's continues, and the result is held to 0 to
// 99. Without players it is 0.
float continues_of(int32_t player)
{
    const PlayerState_s* state = clamped(game::PlayerStateArray(), player);
    return static_cast<float>(std::clamp(state ? state->continues : 0, 0, 99));
}

float continues()
{
    if (gui_context::playerId != -1) return continues_of(gui_context::playerId);
    if (gui_context::character) return continues_of(gui_context::character->playerId);
    if (gui_sources::stage_summary()) {
        const StageSummaryPayload::PlayerResult* result = gui_sources::player_result(gui_context::playerId);
        // Rounded up, so a fractional 2.3 still shows as 3.
        return result ? std::ceil(result->continues) : 0.0f;
    }
    return 1.0f;
}

// The game state of a running game: none once the session is back in its
// menus (between stages), where the finished stage's state is still the
// facade's but its scores lack what the stage summary adds to them.
const GameState* running_game_state()
{
    const auto& global = online::GlobalState();
    // Without a global state there is no session mode to check, and the game state is returned as
    // it is, possibly null.
    if (global && global->SessionMode() != online::SessionModeEnum::gameplay) return nullptr;
    return game::state.get();
}

float player_score()
{
    const int32_t player = gui_context::playerId;
    if (const GameState* state = running_game_state()) {
        // Bounded rather than clamped access, so the unbound player id -1 scores 0 instead of
        // showing the first player's score.
        const PlayerState_s* entry = bounded(state->playerStateArray, player);
        return static_cast<float>(entry ? entry->score : 0);
    }
    if (gui_sources::stage_summary()) {
        const StageSummaryPayload::PlayerResult* result = gui_sources::player_result(player);
        return result ? result->score : 0.0f;
    }
    if (const std::shared_ptr<SurvivalResult> result = gui_sources::survival_result()) {
        const SurvivalResultPlayer_s* entry = gui_sources::survival_player(*result, player);
        return static_cast<float>(entry ? entry->score : 0);
    }
    const auto& global = online::GlobalState();
    const PlayerState_s* state = global ? bounded(global->playerArray, player) : nullptr;
    return static_cast<float>(state ? state->score : 0);
}

std::string at_least_three_digits(int32_t n)
{
    // Widened before negating, because the smallest int32_t has no positive counterpart. 7 becomes
    // 007, -7 becomes -007 and 1234 stays as it is.
    std::string digits = std::to_string(n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

std::optional<String> score_text(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::playerScoreHud1:
    case GuiValueEnum::playerScoreHud2:
    case GuiValueEnum::playerScoreHud1Zeros:
    case GuiValueEnum::playerScoreHud2Zeros:
        // These four leave the switch to share the split below; everything else returns without
        // computing a score.
        break;
    case GuiValueEnum::lastComboLabel:
        return com::LastComboLabel();
    default:
        return std::nullopt;
    }
    // The score in two parts of up to three digits.
    const int32_t s = saturating_int(player_score());
    // A score of 45007 splits into high 45 and low 7.
    const int32_t low = s % 1000;
    const int32_t high = s / 1000;
    switch (value) {
    case GuiValueEnum::playerScoreHud1:
        // The low part is padded only behind a high part: 45007 shows 45 and 007, while a score of
        // 7 shows a plain 7 and an empty high part.
        return String(high > 0 ? at_least_three_digits(low) : std::to_string(low));
    case GuiValueEnum::playerScoreHud2:
        return String(high > 0 ? std::to_string(high) : std::string());
    case GuiValueEnum::playerScoreHud1Zeros:
        return String(at_least_three_digits(low));
    default:
        // Only playerScoreHud2Zeros can arrive here, as the first switch has returned for all
        // other values.
        return String(at_least_three_digits(high));
    }
}

// The two total-damage values are the ones GuiScaleWithValueInstance measures against the combo
// tiers.
std::optional<float> score_cursor(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::continues:
        return continues();
    case GuiValueEnum::playerScore:
        return player_score();
    case GuiValueEnum::comboHitCount:
        return static_cast<float>(com::ComboHitCount());
    case GuiValueEnum::comboTotalDamages:
        return static_cast<float>(com::ComboTotalDamages());
    case GuiValueEnum::lastComboHitCount:
        return static_cast<float>(com::LastComboHitCount());
    case GuiValueEnum::lastComboTotalDamages:
        return static_cast<float>(com::LastComboTotalDamages());
    case GuiValueEnum::bestCombo:
        return static_cast<float>(com::BestComboDamages());
    default:
        return std::nullopt;
    }
}

}  // namespace gui_values
