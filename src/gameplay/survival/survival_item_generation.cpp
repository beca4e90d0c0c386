// What a generated level places besides enemies: destroyables at the start
// of each wave, healing items, stars and weapons inside them (or laid in new
// ones), and the bonus wave's four offers.
#include "core/random_picks.h"
#include "core/utils_collections.h"
#include "gameplay/survival/survival_generation_context.h"

#include <climits>
#include <string>

namespace survival {
namespace {

using DestroyableList = List<std::shared_ptr<SurvivalDestroyableInstance>>;

SEvInstSpawnDestroyables& leading_destroyables(const SurvivalWaveInstance& wave)
{
    return static_cast<SEvInstSpawnDestroyables&>(*wave.eventList[0]);
}

// Appends a destroyable at a drawn position: from the configuration's
// weighted table when asked and it names one, else a random one of the
// biome's list followed by the biome level's (none when both are empty: its
// pickup then lies on the ground, see spawn_destroyables).
std::shared_ptr<SurvivalDestroyableInstance> new_detroyable(GenerationContext& c, SEvInstSpawnDestroyables& event,
                                                            bool fromConfiguration)
{
    auto instance = std::make_shared<SurvivalDestroyableInstance>();
    event.destroyableList.Add(instance);
    instance->positionId = c.random.Next(0, INT32_MAX);
    if (fromConfiguration) {
        const auto drawn = draw_weighted(c.config.destroyableArray, c.random);
        if (drawn && !drawn->dataRef.IsNull()) {
            instance->destroyableRef = drawn->dataRef;
            return instance;
        }
    }
    const auto choices = List<AssetRef_s<DestroyableObjectData>>::make();
    for (const auto* refs : {&c.biome->destroyableDataRefArray, &c.biomeLevel->destroyableDataRefArray})
        for (int32_t i = 0; i < utils::get_count(*refs); ++i) choices.Add((*refs)[i]);
    instance->destroyableRef = utils::get_random(choices, c.random);
    return instance;
}

// Puts a pickup into a free destroyable, else into the given wave's first
// empty one (or a new one there), else into a new one of the wave holding
// the fewest.
void add_pickup_in_a_destroyable_or_add_one(GenerationContext& c, const DestroyableList* freeList,
                                            const AssetRef_s<PickupData>& pickup,
                  SurvivalWaveInstance* wave)
{
    if (freeList && freeList->Count() > 0) {
        utils::get_random_and_remove(*freeList, c.random)->pickupDataRef = pickup;
        return;
    }
    if (wave) {
        SEvInstSpawnDestroyables& event = leading_destroyables(*wave);
        for (const auto& destroyable : event.destroyableList) {
            if (destroyable->pickupDataRef.IsNull()) {
                destroyable->pickupDataRef = pickup;
                return;
            }
        }
        new_detroyable(c, event, false)->pickupDataRef = pickup;
        return;
    }
    SEvInstSpawnDestroyables* fewest = nullptr;
    for (const auto& each : c.level.waveList) {
        SEvInstSpawnDestroyables& event = leading_destroyables(*each);
        if (!fewest || event.destroyableList.Count() < fewest->destroyableList.Count()) fewest = &event;
    }
    new_detroyable(c, *fewest, false)->pickupDataRef = pickup;
}

template <class Record>
std::shared_ptr<Record> draw_required(GenerationContext& c, const Array<std::shared_ptr<Record>>& table, const char* name)
{
    auto drawn = draw_weighted(table, c.random);
    if (!drawn) c.fail(std::string(name) + " is empty or weighs nothing");
    return drawn;
}

int32_t healing_item_count(const GenerationContext& c)
{
    const auto& table = c.config.healingItemCountArray;
    for (int32_t i = utils::get_count(table) - 1; i >= 0; --i)
        if (table[i] && table[i]->startLevelId <= c.level.levelId) return table[i]->healingItemCount;
    return 0;
}

AssetRef_s<PickupData> draw_weapon(GenerationContext& c)
{
    const auto& biomeWeapons = c.biome->weaponDataRefArray;
    if (!utils::is_empty(biomeWeapons) &&
        (c.biome->onlyExclusiveWeapons || c.random.Next(0, 100) < c.config.biomeWeaponPercentage))
        return utils::get_random(biomeWeapons, c.random);
    return utils::get_random(c.config.weaponDataRefArray, c.random);
}

}  // namespace

void add_destroyables_and_items(GenerationContext& c)
{
    const auto freeList = DestroyableList::make();
    for (const auto& wave : c.level.waveList) {
        auto event = std::make_shared<SEvInstSpawnDestroyables>();
        wave->eventList.Insert(0, event);
        const int32_t count = draw_required(c, c.config.destroyableCountArray, "destroyableCountArray")->count;
        for (int32_t k = 0; k < count; ++k) freeList.Add(new_detroyable(c, *event, true));
    }
    const int32_t healing = healing_item_count(c);
    for (int32_t k = 0; k < healing; ++k) {
        const auto pickup = draw_required(c, c.config.healingPickupOverrideArray, "healingPickupOverrideArray");
        add_pickup_in_a_destroyable_or_add_one(c, &freeList, pickup->pickup, nullptr);
    }
    c.campaign.starItemAccumulator += c.config.starPickupPerLevel;
    while (c.campaign.starItemAccumulator >= Fix::from_int(1)) {
        c.campaign.starItemAccumulator -= Fix::from_int(1);
        add_pickup_in_a_destroyable_or_add_one(c, &freeList, c.config.starPickupRef, nullptr);
    }
    const int32_t weapons = draw_required(c, c.config.weaponCountByLevelArray, "weaponCountByLevelArray")->count;
    for (int32_t k = 0; k < weapons; ++k) {
        const AssetRef_s<PickupData> weapon = draw_weapon(c);
        const int32_t waveIndex = c.random.Next(0, c.level.waveList.Count() / 2);
        add_pickup_in_a_destroyable_or_add_one(c, nullptr, weapon, c.level.waveList[waveIndex].get());
    }
}

void add_bonus_wave(GenerationContext& c)
{
    auto wave = std::make_shared<SurvivalWaveInstance>();
    wave->waveId = -1;
    const auto& bonuses = c.config.bonusArray;
    const List<int32_t>& candidates = c.campaign._tempIdList;
    candidates.Clear();
    for (int32_t i = 0; i < utils::get_count(bonuses); ++i) {
        int32_t offered = 0;
        c.campaign.spawnCountByBonusId.TryGetValue(i, offered);
        // The records alone decide, never what the asset cache happens to
        // hold: every machine of a session, and a run's replay, must draw
        // the same bonuses.
        if (bonuses[i] && bonuses[i]->maxOccurrences > offered) candidates.Add(i);
    }
    // Bonus 0 may be given by a configuration without bonuses.
    const auto weaponRelated = [&](int32_t id) {
        return id < utils::get_count(bonuses) && bonuses[id] && bonuses[id]->weaponRelated;
    };
    Array<int32_t> offers(4);
    int32_t weaponRelatedTaken = 0;
    for (int32_t k = 0; k < 4; ++k) {
        if (k == 3 && weaponRelatedTaken == 3)
            for (int32_t i = candidates.Count() - 1; i >= 0; --i)
                if (weaponRelated(candidates[i])) candidates.RemoveAt(i);
        // With no candidate left the offer is bonus 0, drawn from nothing,
        // and it is a taken bonus like any other: it counts below.
        const int32_t id = candidates.Count() == 0 ? 0 : utils::get_random_and_remove(candidates, c.random);
        offers[k] = id;
        if (weaponRelated(id)) ++weaponRelatedTaken;
        int32_t offered = 0;
        c.campaign.spawnCountByBonusId.TryGetValue(id, offered);
        c.campaign.spawnCountByBonusId.set_Item(id, offered + 1);
    }
    candidates.Clear();
    auto tvs = std::make_shared<SEvInstSpawnBonusTvs>();
    tvs->bonusIdArray = offers;
    tvs->bonusCount = c.level.isBoss || c.level.levelId == 0 ? c.config.bossBonusCount : c.config.maxBonusCount;
    wave->eventList.Add(tvs);
    wave->eventList.Add(std::make_shared<SEvInstWaitForBonus>());
    wave->eventList.Add(std::make_shared<SEvInstSpawnPortal>());
    wave->eventList.Add(std::make_shared<SEvInstWaitForPortal>());
    c.level.waveList.Add(wave);
}

}  // namespace survival
