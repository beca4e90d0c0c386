// What a player's character adds to its survival buff sums: its player's
// bonuses that apply to the current move while their life condition holds,
// the held (or given) weapon's own bonus, and the elemental bonuses again
// when they ride on a star move.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

namespace {

// The player's bonuses, or none for a character without a (known) player.
Array<int32_t> player_bonuses(const Character& character)
{
    if (character.playerId < 0 || !game::state) return {};
    const Array<PlayerState_s>& players = game::state->playerStateArray;
    if (character.playerId >= utils::get_count(players)) return {};
    return players[character.playerId].bonusIdArray;
}

bool applies_now(const Character& character, const SurvivalBonus& bonus)
{
    return character.is_current_move_of_type(bonus.buffOnMove, false) &&
           character.check_bonus_life_percentage_condition(bonus);
}

// A star move carries every elemental bonus when one of the player's bonuses
// turns the star move's damage into all elements.
bool elements_ride_on_star_move(const Character& character, const SurvivalConfigData& config, const Array<int32_t>& ids)
{
    if (!character.is_current_move_of_type(MoveTypeEnum::starMove, false)) return false;
    for (int32_t i = 0; i < utils::get_count(ids); ++i) {
        const SurvivalBonus* bonus = survival::find_bonus(config, ids[i]);
        if (bonus && bonus->buff == SurvivalBuffEnum::starMoveAllElementsLessDamages) return true;
    }
    return false;
}

}  // namespace

namespace survival {

bool character_may_add_buffs(Character& c, PickupInstance* pickup)
{
    if (c.playerId < 0) return false;
    if (!utils::is_empty(player_bonuses(c))) return true;
    PickupInstance* weaponPickup = pickup ? pickup : c.heldPickup.get();
    const std::shared_ptr<PickupData> data = weaponPickup ? weaponPickup->pickupDataRef.get() : nullptr;
    return data && data->weapon && data->weapon->applyBonusId != -1;
}

void add_character_buffs_to_dictionary(Character& c, const SurvivalConfigData& config, BonusCounts& counts,
                                       BuffSet buffs, bool weaponOnly, PickupInstance* pickup)
{
    if (c.playerId < 0) return;
    PickupInstance* weaponPickup = pickup ? pickup : c.heldPickup.get();
    const std::shared_ptr<PickupData> data = weaponPickup ? weaponPickup->pickupDataRef.get() : nullptr;
    if (data && data->weapon && data->weapon->applyBonusId != -1 &&
        (weaponOnly || c.is_current_move_of_type(MoveTypeEnum::weapons, false)))
        count_bonus_of_buff(counts, config, data->weapon->applyBonusId, buffs);
    // The player's bonuses of these buffs, each once with its copies: the
    // move and life conditions are the bonus's, asked once for all copies.
    const Array<int32_t> ids = player_bonuses(c);
    BonusCounts held;
    for (int32_t i = 0; i < utils::get_count(ids); ++i) count_bonus_of_buff(held, config, ids[i], buffs);
    for (const BonusCounts::Entry& entry : held.entries()) {
        const SurvivalBonus& bonus = *config.bonusArray[entry.id];
        const bool moveMatches = weaponOnly ? bonus.buffOnMove == MoveTypeEnum::weapons
                                            : c.is_current_move_of_type(bonus.buffOnMove, false);
        if (moveMatches && c.check_bonus_life_percentage_condition(bonus)) counts.add(entry.id, entry.copies);
    }
    const BuffSet elements = buffs & BuffSet{SurvivalBuffEnum::toxic, SurvivalBuffEnum::fire, SurvivalBuffEnum::electric};
    if (!elements.empty() && elements_ride_on_star_move(c, config, ids))
        for (const BonusCounts::Entry& entry : held.entries())
            if (elements.has(config.bonusArray[entry.id]->buff)) counts.add(entry.id, entry.copies);
}

void add_character_buffs_to_dynamic_list(Character& c, const List<int32_t>& list)
{
    const SurvivalConfigData* config = bonus_configuration();
    if (!config) return;
    const Array<int32_t> ids = player_bonuses(c);
    for (int32_t i = 0; i < utils::get_count(ids); ++i) {
        const SurvivalBonus* bonus = find_bonus(*config, ids[i]);
        if (bonus && applies_now(c, *bonus)) list.Add(ids[i]);
    }
    if (!elements_ride_on_star_move(c, *config, ids)) return;
    for (int32_t i = 0; i < utils::get_count(ids); ++i) {
        const SurvivalBonus* bonus = find_bonus(*config, ids[i]);
        if (bonus && is_buff_elemental(*bonus)) list.Add(ids[i]);
    }
}

}  // namespace survival
