// Which biome and which background of it a generated level takes.
#include "core/random_picks.h"
#include "core/utils_collections.h"
#include "gameplay/survival/survival_generation_context.h"

#include <string>

namespace survival {
namespace {

bool can_be_boss(const GenerationContext& c, int32_t biomeId)
{
    const auto& biome = c.config.biomeArray[biomeId];
    return biome && biome->canBeBoss;
}

// Moves `entry` back to Next(from, to) of the list; a range the list cannot
// offer (from above to) draws nothing and leaves the entry at `stay`.
// Answers whether the entry moved.
bool reinsert(GenerationContext& c, int32_t entry, int32_t from, int32_t to, int32_t stay)
{
    const List<int32_t>& list = c.campaign.nextBiomeIdList;
    if (from > to) {
        list.Insert(stay, entry);
        return false;
    }
    list.Insert(c.random.Next(from, to), entry);
    return true;
}

// The upcoming biomes (every biome but 0, shuffled), never starting with the
// previous level's biome and ending with a boss-capable one where the list
// allows it.
void refill_biome_list(GenerationContext& c, int32_t previousBiome)
{
    const List<int32_t>& list = c.campaign.nextBiomeIdList;
    const int32_t biomeCount = c.config.biomeArray.Length();
    bool anyBoss = false;
    for (int32_t b = 1; b < biomeCount; ++b) {
        list.Add(b);
        anyBoss = anyBoss || can_be_boss(c, b);
    }
    if (!anyBoss) c.fail("no boss-capable biome besides biome 0");
    utils::shuffle(list, c.campaign._tempIdList, c.random);
    const int32_t n = c.level.levelId;
    if (n > 0 && list[0] == previousBiome) {
        const int32_t first = utils::get_and_remove_at(list, 0);
        reinsert(c, first, 1, list.Count(), 0);
    }
    // Each move puts the entry before the last place, so the walk ends once a
    // boss-capable biome comes last; the cap only guards against a generator
    // that never gets there.
    for (int32_t moves = 0; !can_be_boss(c, list[list.Count() - 1]); ++moves) {
        if (moves > 64 * biomeCount) c.fail("no boss-capable biome reaches the end of the biome list");
        const int32_t last = utils::get_and_remove_at(list, list.Count() - 1);
        const int32_t from = n > 0 && last == previousBiome ? 1 : 0;
        if (!reinsert(c, last, from, list.Count() - 1, list.Count())) break;
    }
}

}  // namespace

void choose_biome(GenerationContext& c)
{
    if (utils::is_empty(c.config.biomeArray)) c.fail("no biome");
    const int32_t n = c.level.levelId;
    const auto& levels = c.campaign.survivalLevelList;
    const int32_t previousBiome = n > 0 ? levels[n - 1]->biomeId : -1;
    if (c.campaign.nextBiomeIdList.Count() == 0) refill_biome_list(c, previousBiome);
    if (n == 0) {
        c.level.biomeId = 0;
    } else {
        if (c.campaign.nextBiomeIdList.Count() == 0) c.fail("no biome besides biome 0");
        c.level.biomeId = utils::get_and_remove_at(c.campaign.nextBiomeIdList, 0);
    }
    for (int32_t i = 0; i < n; ++i)
        if (levels[i]->biomeId == c.level.biomeId) c.level.isAtLeastSecondLevelOfBiome = true;
    c.biome = c.config.biomeArray[c.level.biomeId];
    if (!c.biome) c.fail("biome " + std::to_string(c.level.biomeId) + " is missing");
}

void choose_background(GenerationContext& c)
{
    const auto& instances = c.campaign.biomeById;
    while (instances.Count() < c.config.biomeArray.Length()) instances.Add(std::make_shared<SurvivalBiomeInstance>());
    const List<SurvivalBiomeInstance::BiomeBackground_s>& backgrounds = instances[c.level.biomeId]->nextBackgroundList;
    if (backgrounds.Count() == 0) {
        const auto& biomeLevels = c.biome->levelArray;
        for (int32_t i = 0; i < utils::get_count(biomeLevels); ++i)
            for (int32_t j = 0; biomeLevels[i] && j < biomeLevels[i]->decorStateStepCount; ++j)
                backgrounds.Add({i, j});
        const auto scratch = List<SurvivalBiomeInstance::BiomeBackground_s>::make();
        utils::shuffle(backgrounds, scratch, c.random);
        const auto& levels = c.campaign.survivalLevelList;
        for (int32_t i = levels.Count() - 1; i >= 0 && backgrounds.Count() > 1; --i) {
            if (levels[i]->biomeId != c.level.biomeId) continue;
            const SurvivalBiomeInstance::BiomeBackground_s first = backgrounds[0];
            if (first.levelId == levels[i]->biomeLevelId && first.decorStep == levels[i]->decorStateStep) {
                const SurvivalBiomeInstance::BiomeBackground_s second = backgrounds[1];
                backgrounds[1] = first;
                backgrounds[0] = second;
            }
            break;
        }
    }
    if (backgrounds.Count() == 0) c.fail("biome " + std::to_string(c.level.biomeId) + " has no level");
    const auto background = utils::get_and_remove_at(backgrounds, 0);
    c.level.biomeLevelId = background.levelId;
    c.level.decorStateStep = background.decorStep;
    if (c.level.isBoss && c.biome->forceLevelIdIfBoss != -1) c.level.biomeLevelId = c.biome->forceLevelIdIfBoss;
    if (c.level.biomeLevelId < 0 || c.level.biomeLevelId >= utils::get_count(c.biome->levelArray) ||
        !c.biome->levelArray[c.level.biomeLevelId])
        c.fail("biome " + std::to_string(c.level.biomeId) + " has no level " + std::to_string(c.level.biomeLevelId));
    c.biomeLevel = c.biome->levelArray[c.level.biomeLevelId];
}

}  // namespace survival
