// How much of a survival buff an object carries, summed from the bonuses it
// holds (a player's character: its player's and its weapon's; a thrown
// weapon: its own), and what that makes of the damage it deals; the game
// state's view by player and its one-effect-at-a-time clock. An object's
// carried bonuses are counted once and kept with it (CarriedBonusCache)
// until its list or the assets change, so a query of an object whose kind
// adds nothing reads a few members; the kinds' additions are counted at
// each query, as they follow the current move, the life and the weapon.
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/physical_object_base.h"
#include "gameplay/survival/survival_bonuses.h"
#include "persistence/asset_cache.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

namespace {

using B = SurvivalBuffEnum;
using survival::BonusCounts;
using survival::CarriedBonusCache;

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

// The buffs the damage multiplier reads.
constexpr survival::BuffSet damageBuffs{B::comboDamageMultiplierLessDamages, B::damage, B::moreDamageAllAround,
                                        B::oneLessJumpDamageDefenseSpeedUp, B::starMoveAllElementsLessDamages};

// The damage multiplier's three sums over counted bonuses of its buffs.
struct DamageSums {
    Fix comboFactor;
    Fix comboLess;
    Fix more;

    void add(const SurvivalBonus& bonus, int32_t n)
    {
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
    Fix multiplier() const
    {
        Fix combo;
        if (comboFactor > Fix())
            if (const GameState* state = game::current_state())
                combo = Fix::from_int(state->comboHitCount) * comboFactor - comboLess;
        return Fix::from_int(1) + combo + more;
    }
};

// The queries read the kept counts inline; finding the kind and counting
// again are out of line, so the common path saves few registers.
[[gnu::noinline]] CarriedBonusCache::KindEnum kind_of(PhysicalObjectBase& object)
{
    if (dynamic_cast<Character*>(&object)) return CarriedBonusCache::KindEnum::character;
    if (dynamic_cast<ThrownPickup*>(&object)) return CarriedBonusCache::KindEnum::thrownWeapon;
    return CarriedBonusCache::KindEnum::plain;
}

// Whether the object's kind, once known, adds nothing now to what it
// carries: a plain object, or a character without a player.
inline bool known_kind_adds_nothing(const PhysicalObjectBase& object, const CarriedBonusCache& cache)
{
    return cache.kind == CarriedBonusCache::KindEnum::plain ||
           (cache.kind == CarriedBonusCache::KindEnum::character && object.playerId < 0);
}

inline bool kind_adds_nothing(PhysicalObjectBase& object, CarriedBonusCache& cache)
{
    if (cache.kind == CarriedBonusCache::KindEnum::unknown) cache.kind = kind_of(object);
    return known_kind_adds_nothing(object, cache);
}

[[gnu::noinline]] const CarriedBonusCache& count_again(const List<int32_t>& list, uint32_t version,
                                                       CarriedBonusCache& cache)
{
    const int32_t n = list.Count();
    const int32_t* ids = list.data();
    cache.assetVersion = version;
    cache.config = survival::bonus_configuration();
    cache.counts.clear();
    DamageSums sums;
    if (cache.config) {
        for (int32_t i = 0; i < n; ++i)
            if (survival::find_bonus(*cache.config, ids[i])) cache.counts.add(ids[i]);
        for (const BonusCounts::Entry& entry : cache.counts.entries())
            if (const SurvivalBonus& bonus = *cache.config->bonusArray[entry.id]; damageBuffs.has(bonus.buff))
                sums.add(bonus, entry.copies);
    }
    cache.comboFactor = sums.comboFactor;
    cache.comboLess = sums.comboLess;
    cache.more = sums.more;
    cache.list = list;
    // Taken after reading the ids, which moves a watched list's stamp on.
    cache.listStamp = list.watch();
    return cache;
}

// Whether the kept count is of this list as it is now (the same list, not
// changed since) and of the assets (the survival configuration among them)
// as they are. A missing list is never current: counting it raises.
[[gnu::always_inline]] inline bool is_current(const List<int32_t>& list, const CarriedBonusCache& cache)
{
    return cache.list.same_instance(list) && !list.is_null() && cache.listStamp == list.write_stamp() &&
           cache.assetVersion == asset_cache::get_assetByIdVersion();
}

// The object's carried bonuses counted, recounted when not current.
[[gnu::always_inline]] inline const CarriedBonusCache& carried(const List<int32_t>& list, CarriedBonusCache& cache)
{
    return is_current(list, cache) ? cache : count_again(list, asset_cache::get_assetByIdVersion(), cache);
}

// What the object's kind may add and adds, by the kind it keeps: a
// character's parts at once, other kinds through the general functions.
bool kind_may_add(PhysicalObjectBase& object, PickupInstance* pickup)
{
    if (object._carriedBonuses.kind == CarriedBonusCache::KindEnum::character)
        return survival::character_may_add_buffs(static_cast<Character&>(object), pickup);
    return survival::may_add_more_buffs(object, pickup);
}

void add_kind_buffs(PhysicalObjectBase& object, const SurvivalConfigData& config, BonusCounts& counts,
                    survival::BuffSet buffs, bool ignoreDynamic, PickupInstance* pickup)
{
    if (object._carriedBonuses.kind == CarriedBonusCache::KindEnum::character)
        survival::add_character_buffs_to_dictionary(static_cast<Character&>(object), config, counts, buffs, ignoreDynamic,
                                                    pickup);
    else survival::add_more_buffs_to_dictionary(object, config, counts, buffs, ignoreDynamic, pickup);
}

Fix damage_multiplier_of(const CarriedBonusCache& cache)
{
    return DamageSums{cache.comboFactor, cache.comboLess, cache.more}.multiplier();
}

// The damage multiplier of an object whose kind adds bonuses of its own.
[[gnu::noinline]] Fix damage_multiplier_with_kind(PhysicalObjectBase& object)
{
    if (object.dynamicBonusIdList.Count() == 0 && !kind_may_add(object, nullptr)) return Fix::from_int(1);
    const CarriedBonusCache& cache = carried(object.dynamicBonusIdList, object._carriedBonuses);
    const SurvivalConfigData* config = cache.config;
    if (!config) return Fix::from_int(1);
    BonusCounts counts;
    for (const BonusCounts::Entry& entry : cache.counts.entries())
        if (damageBuffs.has(config->bonusArray[entry.id]->buff)) counts.add(entry.id, entry.copies);
    add_kind_buffs(object, *config, counts, damageBuffs, false, nullptr);
    DamageSums sums;
    for (const BonusCounts::Entry& entry : counts.entries()) sums.add(*config->bonusArray[entry.id], entry.copies);
    return sums.multiplier();
}

}  // namespace

Fix PhysicalObjectBase::get_buff_amount(SurvivalBuffEnum buff, bool ignoreDynamic, int32_t amountIndex,
                                        PickupInstance* pickup)
{
    const bool dynamic = !ignoreDynamic && dynamicBonusIdList.Count() > 0;
    const bool nothingMore = kind_adds_nothing(*this, _carriedBonuses);
    if (!dynamic && (nothingMore || !kind_may_add(*this, pickup))) return Fix();
    const CarriedBonusCache& cache = carried(dynamicBonusIdList, _carriedBonuses);
    const SurvivalConfigData* config = cache.config;
    if (!config) return Fix();
    BonusCounts more;
    if (!nothingMore) {
        if (dynamic)
            for (const BonusCounts::Entry& entry : cache.counts.entries())
                if (config->bonusArray[entry.id]->buff == buff) more.add(entry.id, entry.copies);
        add_kind_buffs(*this, *config, more, {buff}, ignoreDynamic, pickup);
    }
    // Without the kind's additions the carried counts are the whole count.
    const BonusCounts& counts = nothingMore ? cache.counts : more;
    Fix total;
    for (const BonusCounts::Entry& entry : counts.entries())
        if (const SurvivalBonus& bonus = *config->bonusArray[entry.id]; bonus.buff == buff)
            total += amount_of(bonus, entry.copies, amountIndex);
    return total;
}

namespace {

// The damage multiplier when the kept count cannot answer alone: the kind
// unknown or adding bonuses of its own, or the count not current. An empty
// list is 1 without asking for the configuration (games without survival
// have none).
[[gnu::noinline]] Fix damage_multiplier_counted(PhysicalObjectBase& object)
{
    if (!kind_adds_nothing(object, object._carriedBonuses)) return damage_multiplier_with_kind(object);
    if (object.dynamicBonusIdList.Count() == 0) return Fix::from_int(1);
    return damage_multiplier_of(carried(object.dynamicBonusIdList, object._carriedBonuses));
}

}  // namespace

Fix PhysicalObjectBase::get_damage_given_multiplier_from_bonuses()
{
    // Each bonus has one buff, so the six sums share one count; the sums are
    // wrapping integer additions, whose order changes nothing. A missing
    // configuration leaves the kept sums 0: a multiplier of 1. Reading the
    // kept sums is all the common case does; the rest is out of line, so it
    // saves no registers.
    if (known_kind_adds_nothing(*this, _carriedBonuses) && is_current(dynamicBonusIdList, _carriedBonuses))
        return damage_multiplier_of(_carriedBonuses);
    return damage_multiplier_counted(*this);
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

void add_more_buffs_to_dictionary(PhysicalObjectBase& object, const SurvivalConfigData& config, BonusCounts& counts,
                                  BuffSet buffs, bool ignoreDynamic, PickupInstance* pickup)
{
    if (auto* character = dynamic_cast<Character*>(&object)) {
        add_character_buffs_to_dictionary(*character, config, counts, buffs, ignoreDynamic, pickup);
        return;
    }
    if (const int32_t thrown = thrown_weapon_bonus(object); thrown != -1) count_bonus_of_buff(counts, config, thrown, buffs);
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
    if (playerId < 0 || game::current_state() != &state) return Fix();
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
