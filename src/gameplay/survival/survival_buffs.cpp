// How much of a survival buff an object carries, summed from the bonuses it
// holds (a player's character: its player's and its weapon's; a thrown
// weapon: its own), and what that makes of the damage it deals; the game state's view
// by player and its one-effect-at-a-time clock.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

namespace {

// The counting table of get_buff_amount: one per thread, as a quiet copy
// stepped on another thread sums buffs of its own at the same time.
Dictionary<int32_t, int32_t>& temp_bonus_count_by_id()
{
    thread_local Dictionary<int32_t, int32_t> counts = Dictionary<int32_t, int32_t>::make();
    return counts;
}

// Amount `amountIndex` of `n` copies of a bonus: amount 1 grows with the
// copies (by the subsequent amounts when given, the last one repeating),
// amounts 2 and 3 do not.
Fix amount_of(const SurvivalBonus& bonus, int32_t n, int32_t amountIndex)
{
    switch (amountIndex) {
    case 1: {
        const Array<Fix>& subsequent = bonus.subsequentBuffAmountArray;
        if (utils::is_empty(subsequent)) return bonus.buffAmount * Fix::from_int(n);
        Fix total = bonus.buffAmount;
        for (int32_t i = 0; i <= n - 2; ++i) total += subsequent[std::min(i, subsequent.Length() - 1)];
        return total;
    }
    case 2: return bonus.buffAmount2;
    case 3: return bonus.buffAmount3;
    default: return Fix();
    }
}

}  // namespace

Fix PhysicalObjectBase::get_buff_amount(SurvivalBuffEnum buff, bool ignoreDynamic, int32_t amountIndex,
                                        PickupInstance* pickup)
{
    const bool dynamic = !ignoreDynamic && dynamicBonusIdList.Count() > 0;
    if (!dynamic && !survival::may_add_more_buffs(*this, pickup)) return Fix();
    Dictionary<int32_t, int32_t>& counts = temp_bonus_count_by_id();
    counts.Clear();
    const SurvivalConfigData* config = survival::bonus_configuration();
    if (!config) return Fix();
    if (!ignoreDynamic)
        for (const int32_t id : dynamicBonusIdList) survival::count_bonus_of_buff(counts, *config, id, buff);
    survival::add_more_buffs_to_dictionary(*this, counts, buff, ignoreDynamic, pickup);
    Fix total;
    for (const auto& [id, n] : counts) total += amount_of(*config->bonusArray[id], n, amountIndex);
    return total;
}


Fix PhysicalObjectBase::get_damage_given_multiplier_from_bonuses()
{
    // The six sums the multiplier needs, from one count of the bonuses: each
    // bonus has one buff, so the buffs' counts share one table; the sums are
    // wrapping integer additions, whose order changes nothing.
    using B = SurvivalBuffEnum;
    constexpr B buffs[] = {B::comboDamageMultiplierLessDamages, B::damage, B::moreDamageAllAround,
                           B::oneLessJumpDamageDefenseSpeedUp, B::starMoveAllElementsLessDamages};
    const bool dynamic = dynamicBonusIdList.Count() > 0;
    const Fix one = Fix::from_int(1);
    if (!dynamic && !survival::may_add_more_buffs(*this, nullptr)) return one;
    const SurvivalConfigData* config = survival::bonus_configuration();
    if (!config) return one;
    Dictionary<int32_t, int32_t>& counts = temp_bonus_count_by_id();
    counts.Clear();
    for (const int32_t id : dynamicBonusIdList) {
        const SurvivalBonus* bonus = survival::find_bonus(*config, id);
        if (bonus && std::find(std::begin(buffs), std::end(buffs), bonus->buff) != std::end(buffs))
            survival::count_bonus_of_buff(counts, *config, id, bonus->buff);
    }
    for (const B buff : buffs) survival::add_more_buffs_to_dictionary(*this, counts, buff, false, nullptr);
    Fix comboFactor, comboLess, more;
    for (const auto& [id, n] : counts) {
        const SurvivalBonus& bonus = *config->bonusArray[id];
        const Fix amount = amount_of(bonus, n, 1);
        switch (bonus.buff) {
        case B::comboDamageMultiplierLessDamages:
            comboFactor += amount;
            comboLess += amount_of(bonus, n, 2);
            break;
        case B::starMoveAllElementsLessDamages: more -= amount; break;
        default: more += amount; break;
        }
    }
    Fix combo;
    if (comboFactor > Fix() && game::state) combo = Fix::from_int(game::state->comboHitCount) * comboFactor - comboLess;
    return one + combo + more;
}

namespace survival {
namespace {

// The bonus a thrown weapon carries of its own (its weapon's applyBonusId);
// -1 for none and for any other kind of object.
int32_t thrown_weapon_bonus(PhysicalObjectBase& object)
{
    auto* thrown = dynamic_cast<ThrownPickup*>(&object);
    const std::shared_ptr<PickupInstance> pickup = thrown ? thrown->get_Pickup() : nullptr;
    const std::shared_ptr<PickupData> data = pickup ? pickup->pickupDataRef.get() : nullptr;
    return data && data->weapon ? data->weapon->applyBonusId : -1;
}

}  // namespace

void add_more_buffs_to_dictionary(PhysicalObjectBase& object, Dictionary<int32_t, int32_t>& counts, SurvivalBuffEnum buff,
                                  bool ignoreDynamic, PickupInstance* pickup)
{
    if (auto* character = dynamic_cast<Character*>(&object)) {
        add_character_buffs_to_dictionary(*character, counts, buff, ignoreDynamic, pickup);
        return;
    }
    const int32_t thrown = thrown_weapon_bonus(object);
    if (const SurvivalConfigData* config = thrown != -1 ? bonus_configuration() : nullptr)
        count_bonus_of_buff(counts, *config, thrown, buff);
}

bool may_add_more_buffs(PhysicalObjectBase& object, PickupInstance* pickup)
{
    if (auto* character = dynamic_cast<Character*>(&object)) return character_may_add_buffs(*character, pickup);
    return thrown_weapon_bonus(object) != -1;
}

void add_more_buffs_to_dynamic_list(PhysicalObjectBase& object, const List<int32_t>& list)
{
    if (auto* character = dynamic_cast<Character*>(&object)) {
        add_character_buffs_to_dynamic_list(*character, list);
        return;
    }
    if (const int32_t thrown = thrown_weapon_bonus(object); thrown != -1) list.Add(thrown);
}

void add_current_bonuses_to_target_dynamic_bonuses(PhysicalObjectBase& source, PhysicalObjectBase& target)
{
    for (const int32_t id : source.dynamicBonusIdList) target.dynamicBonusIdList.Add(id);
    if (may_add_more_buffs(source, nullptr)) add_more_buffs_to_dynamic_list(source, target.dynamicBonusIdList);
}

Fix get_buff_amount(const GameState& state, int32_t playerId, SurvivalBuffEnum buff, bool ignoreDynamic,
                    int32_t amountIndex, PickupInstance* pickup)
{
    if (playerId < 0 || game::state.get() != &state) return Fix();
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    return character ? character->get_buff_amount(buff, ignoreDynamic, amountIndex, pickup) : Fix();
}

bool compute_buff_effect_lod(GameState& state, const String& effectName, int32_t duration)
{
    int32_t until = 0;
    const bool shown = state.endTimeByBuffEffect.TryGetValue(effectName, until) && state.framesElapsed < until;
    state.endTimeByBuffEffect.set_Item(effectName, state.framesElapsed + duration);
    return shown;
}

}  // namespace survival
