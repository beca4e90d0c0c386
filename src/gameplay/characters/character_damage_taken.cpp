// The factor by which a player's character takes damage: the co-op row's
// (its friendly-fire variant when that is on), the survival bonuses that
// harden or weaken it, and the difficulty's, never below a tenth so stacked
// defence bonuses cannot make a hit harmless or healing.
#include "gameplay/characters/character.h"

#include "gameplay/game.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

Fix Character::get_player_damage_taken_multiplier(bool force)
{
    const Fix one = Fix::from_int(1);
    if (!IsPlayer()) return one;
    Fix m = one;
    if (!game::IsVersus()) {
        const CoopConfig_s coop = game::CurrentCoopConfig();
        m = game::IsFriendlyFireEnabled() ? coop.friendlyFireOnDamageTakenMultiplier : coop.damageTakenMultiplier;
    }
    using B = SurvivalBuffEnum;
    m = m * (one + get_buff_amount(B::moreDamageAllAround, false, 2, nullptr) - get_buff_amount(B::defense, false, 1, nullptr) -
             get_buff_amount(B::oneLessJumpDamageDefenseSpeedUp, false, 2, nullptr));
    // A custom survival run without enemy scaling leaves the difficulty out.
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (!mode || mode->get_ScalesEnemyLife()) {
        const std::shared_ptr<DifficultySettings> difficulty = game::DifficultySettings();
        if (difficulty && (difficulty->playersDamagesTakenMultiplier < one || force))
            m = m * difficulty->playersDamagesTakenMultiplier;
    }
    return std::max(m, Fix(6554));
}
