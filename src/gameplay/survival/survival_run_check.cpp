// The survival run's data check: the records a run names, looked up in the
// asset cache without loading anything.
#include "gameplay/survival/survival_run_check.h"

#include "core/utils_collections.h"
#include "persistence/asset_cache.h"
#include "persistence/type_of.h"
#include "schema/activable_data.h"
#include "schema/character_data.h"
#include "schema/damage_area_data.h"
#include "schema/feedback_data.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"

namespace survival {
namespace {

// The first missing record among `refs` (unset ones need nothing), or "".
template <class T>
std::string first_missing(const Array<AssetRef_s<T>>& refs)
{
    // The lookup takes the type as well as the path. It stops at the first failure, so further
    // missing records show up only once that one is present.
    for (const AssetRef_s<T>& ref : refs)
        if (!String::IsNullOrEmpty(ref.Path()) && !asset_cache::contains_asset(ref.Path(), type_of<T>()))
            return ref.Path().str();
    return "";
}

// Wraps the single reference in a one-element array so that it follows the same rule: unset counts
// as not missing.
template <class T>
std::string first_missing(const AssetRef_s<T>& ref)
{
    return first_missing(Array<AssetRef_s<T>>{ref});
}

// What the bonus's effects need and is not loaded, or "".
std::string missing_effect(const SurvivalConfigData& config, const SurvivalBonus& bonus)
{
    // The pickup is checked first, and each later check runs only while nothing has been found.
    // The result therefore names one record at most, the first in the order of the code.
    std::string missing = first_missing(bonus.pickupToSpawn);
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    // Without global assets the feedbacks are not checked at all. The callers still test globals
    // themselves, because the argument is evaluated before this lambda's own test can run.
    const auto feedbacks = [&](const Array<AssetRef_s<FeedbackData>>& refs) {
        if (missing.empty() && globals) missing = first_missing(refs);
    };
    switch (bonus.buff) {
    case SurvivalBuffEnum::toxic: feedbacks(globals ? globals->buffGetToxic : Array<AssetRef_s<FeedbackData>>()); break;
    case SurvivalBuffEnum::fire:
        feedbacks(globals ? globals->buffSetOnFire : Array<AssetRef_s<FeedbackData>>());
        if (missing.empty() && globals) missing = first_missing(globals->buffOnFire);
        break;
    case SurvivalBuffEnum::electric:
        feedbacks(globals ? globals->buffElectrified : Array<AssetRef_s<FeedbackData>>());
        // The damage area comes from the survival configuration, so it is checked even when there
        // are no global assets.
        if (missing.empty()) missing = first_missing(config.electricDamageArea);
        break;
    case SurvivalBuffEnum::starMoveRocket:
        if (missing.empty()) missing = first_missing(config.starRocketBonus);
        break;
    case SurvivalBuffEnum::ally:
        // The loop visits the remaining tiers after a find, but the missing.empty() test keeps the
        // first name from being overwritten.
        for (const auto& tier : config.allyTierArray)
            if (missing.empty() && tier && !tier->characterArray.is_null()) missing = first_missing(tier->characterArray);
        break;
    default: break;
    }
    return missing;
}

// An empty name adds no line, so callers can pass the result of first_missing straight in.
void refuse_unless_loaded(RunCheck& check, const std::string& what, const std::string& missing)
{
    if (!missing.empty()) check.refusals.push_back(what + " names \"" + missing + "\", which the data does not hold");
}

}  // namespace

// Gathers all findings instead of stopping at the first. Lines in refusals make refused() true;
// lines in bonusesMissingEffects do not affect it.
RunCheck check_run_data(const SurvivalConfigData& config)
{
    RunCheck check;
    for (int32_t b = 0; b < utils::get_count(config.biomeArray); ++b) {
        const auto& biome = config.biomeArray[b];
        // Testing biome in the loop condition makes an empty slot run zero times, while b still
        // counts it, so the printed numbers match the configuration's indices. The enemy loop
        // below does the same with its categories.
        for (int32_t l = 0; biome && l < utils::get_count(biome->levelArray); ++l)
            if (const auto& level = biome->levelArray[l])
                refuse_unless_loaded(check, "biome " + std::to_string(b) + " level " + std::to_string(l),
                                     first_missing(level->levelRef));
    }
    for (int32_t c = 0; c < utils::get_count(config.enemyCategoryArray); ++c) {
        const auto& category = config.enemyCategoryArray[c];
        for (int32_t e = 0; category && e < utils::get_count(category->enemyArray); ++e) {
            const auto& enemy = category->enemyArray[e];
            if (!enemy) continue;
            const std::string what = "enemy " + std::to_string(e) + " of \"" + std::string(category->name.view_or_empty()) + "\"";
            refuse_unless_loaded(check, what, first_missing(enemy->characterDataRef));
            // An unset weapon passes. A missing one is reported on its own line, apart from the
            // character's, so one enemy can add two refusals.
            refuse_unless_loaded(check, what + "'s weapon", first_missing(enemy->weapon));
        }
    }
    refuse_unless_loaded(check, "the dispenser", first_missing(config.bonus));
    refuse_unless_loaded(check, "the portal", first_missing(config.portal));
    refuse_unless_loaded(check, "the boss portal", first_missing(config.bossPortal));
    for (int32_t i = 0; i < utils::get_count(config.bonusArray); ++i) {
        if (!config.bonusArray[i]) continue;
        // Each bonus adds one line at most, since missing_effect returns a single name; its index
        // and icon text identify it.
        const std::string missing = missing_effect(config, *config.bonusArray[i]);
        if (!missing.empty())
            check.bonusesMissingEffects.push_back("bonus " + std::to_string(i) + " (\"" + std::string(config.bonusArray[i]->iconAnim.view_or_empty()) +
                                           "\") needs \"" + missing + "\", which the data does not hold");
    }
    return check;
}

}  // namespace survival
