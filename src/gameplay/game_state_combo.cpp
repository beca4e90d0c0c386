// The one combo all players share: its hits, each player's damage share,
// the timer that ends it, and its cash-in (tier, achievements, HUD, bonus
// score split by damage). Versus has no combo.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_state.h"
#include "gameplay/game_view_links.h"
#include "schema/global_assets_data.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"
#include "core/utils_collections.h"

#include <string_view>

namespace {

// A tier's label in the player's language; none without a text table.
String localized(const String& label)
{
    const std::shared_ptr<LocalizationData> table = main_::get_Globals()->localization.get();
    return table && !label.is_null() ? table->get_string(label) : label;
}

}  // namespace

Fix GameState::get_ComboTotalDamages() const
{
    Fix total;
    for (const PlayerState_s& player : playerStateArray) total.add_with_overflow_check(player.comboDamages);
    return total;
}

bool GameState::one_enemy_is_being_comboed() const
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return false;
    for (const std::shared_ptr<Character>& character : level->characterList)
        if (character->teamId != 0 && character->playerId == -1 && character->get_IsBeingComboed()) return true;
    return false;
}

void GameState::combo_increase(int32_t playerId, Fix damage)
{
    if (game::IsVersus()) return;
    if (game::IsFreeTraining() && comboHitCount == 0)
        for (int32_t id = 0; id < playerStateArray.Length(); ++id) set_score(id, 0);
    ++comboHitCount;
    if (playerId < 0) {
        const Fix share = damage / Fix::from_int(game::RemainingPlayerCount());
        for (int32_t id = 0; id < playerStateArray.Length(); ++id)
            if (game::player_is_remaining_in_game(id)) playerStateArray[id].comboDamages.add_with_overflow_check(share);
    } else if (playerId < playerStateArray.Length()) {
        playerStateArray[playerId].comboDamages.add_with_overflow_check(damage);
    }
    comboTimer = game::Config().comboAdditionalDuration;
}

void GameState::combo_reset()
{
    if (game::IsVersus()) return;
    comboHitCount = 0;
    for (PlayerState_s& player : playerStateArray) player.comboDamages = Fix();
    comboTimer = 0;
}

void GameState::combo_break()
{
    if (game::IsVersus()) return;
    const GameplayConfigData& config = game::Config();
    if (comboTimer <= config.comboAdditionalDuration - config.comboCanBreakDuration) {
        combo_validate();
        return;
    }
    // Lost: the HUD shows the loss only of a combo past the second tier
    // (with a single tier there is none to pass).
    const Array<ComboBonus_s>& tiers = config.comboBonusArray;
    const int32_t total = Fix::Floor(get_ComboTotalDamages()).to_int();
    if (utils::get_count(tiers) > 1 && total > tiers[1].damages && game::has_view())
        game_view_links::get().onComboBreak();
    combo_reset();
}

void GameState::combo_validate()
{
    const Array<ComboBonus_s>& tiers = game::Config().comboBonusArray;
    if (utils::get_count(tiers) > 0) {
        const int32_t total = Fix::Floor(get_ComboTotalDamages()).to_int();
        // A quiet copy replays the frame: only the step the player sees
        // writes the process's save game and grants achievements.
        const bool seen = !game::isQuietMode;
        if (seen && program::saveGame && total > program::saveGame->biggestComboDamage)
            program::saveGame->biggestComboDamage = total;
        const bool freeTraining = game::IsFreeTraining();
        int32_t reached = -1;
        for (int32_t i = freeTraining ? 0 : 1; i < tiers.Length() && tiers[i].damages <= total; ++i) {
            if (seen && !String::IsNullOrEmpty(tiers[i].achievementId))
                game_program_links::get().setAchievementEveryone(tiers[i].achievementId.str());
            reached = i;
        }
        if (reached >= 0) {
            const ComboBonus_s& tier = tiers[reached];
            const int64_t bonus = freeTraining ? 0 : game::get_combo_bonus(total);
            if (game::has_view())
                game_view_links::get().onComboTotalBonus(
                    static_cast<int32_t>(bonus), localized(tier.label),
                    tier.audioEvent.is_null() ? std::string_view() : std::string_view(tier.audioEvent.str()));
            // Shares of a total below 1.0 (free training's first tier) are
            // not taken: the bonus there is 0 anyway.
            for (int32_t id = 0; total > 0 && id < playerStateArray.Length(); ++id) {
                const Fix fraction = playerStateArray[id].comboDamages / Fix::from_int(total);
                const int64_t factor = Fix::Ceiling(fraction * Fix::from_int(1024)).to_int();
                const int64_t share = bonus * factor / 1024;
                if (share > 0) add_score(id, static_cast<int32_t>(share), ScoreIncreaseReasonEnum::comboBonus);
            }
        }
    }
    combo_reset();
}

void GameState::combo_update()
{
    if (game::IsVersus()) return;
    if (mode == GameSessionModeEnum::gameplay) {
        if (one_enemy_is_being_comboed()) comboTimer = game::Config().comboAdditionalDuration;
        else if (game::IsFreeTraining() && comboTimer > 0) comboTimer = 1;
    } else if (comboTimer > 0 && bossHasBeenKilled) {
        comboTimer = 1;
    }
    const bool running = mode == GameSessionModeEnum::gameplay || bossHasBeenKilled;
    if (comboTimer > 0 && framesElapsed > 120 && running && --comboTimer == 0) combo_validate();
}
