/*
 * Grows a campaign one level at a time, appending each finished level to the campaign's list.
 * get_level calls generate_next_level until the wanted index exists. That function bundles the
 * campaign, its random generator, the configuration and the new level into one context, which the
 * generation steps fill in turn. The steps share the generator and the campaign's rank reserve, so
 * moving, adding or removing a draw changes what later steps and levels get.
 */
#include "gameplay/survival/survival_level_generator.h"

#include "core/random_choice.h"
#include "core/utils_collections.h"
#include "core/wrapping.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gameplay/survival/survival_generation_context.h"
#include "gameplay/survival/survival_level_properties.h"
#include "schema/main_root_content.h"

#include <climits>
#include <string>

namespace survival {
namespace {

// The alternative-music chance of the last entry starting at or below the
// level; an empty table gives no alternative music and draws nothing.
bool draw_alt_music(GenerationContext& c)
{
    // Boss levels return before the draw, so they take nothing from the generator here.
    if (c.level.isBoss) return true;
    const auto& table = c.config.altMusicProbabilityArray;
    if (utils::is_empty(table)) return false;
    // Searching from the end finds the latest applicable entry: with starts 0, 5 and 10, level 7
    // passes over 10 and uses 5. This relies on the table being sorted by startLevelId.
    for (int32_t i = table.Length() - 1; i >= 0; --i)
        if (table[i] && table[i]->startLevelId <= c.level.levelId)
            return c.random.Next(0, 100) < table[i]->altMusicProbability;
    c.fail("altMusicProbabilityArray starts above the level");
}

// A weighted draw over the level asset's root groups by survivalProbability.
int32_t draw_active_group(GenerationContext& c)
{
    // -1 stands for no active group, which hazard_group_name turns into an empty name. No draw is
    // made in this case.
    if (!c.levelData || utils::is_empty(c.levelData->groupArray)) return -1;
    utils::im_get_random_begin();
    const auto& groups = c.levelData->groupArray;
    // Empty slots are skipped but the original index is what gets registered, so the result can
    // index groupArray directly.
    for (int32_t i = 0; i < groups.Length(); ++i)
        if (groups[i]) utils::im_get_random_add(i, groups[i]->survivalProbability);
    return utils::im_get_random_end(c.random);
}

// Levels 0 and 1 pass unchecked, and so does an empty table. From level 2 on, one entry that
// starts at 2 or lower is enough, wherever it stands in the table.
void check_rank_table(GenerationContext& c)
{
    const auto& table = c.config.totalEnemyRankPerLevelIncPerLevelArray;
    if (c.level.levelId < 2 || utils::is_empty(table)) return;
    for (const auto& entry : table)
        if (entry && entry->startLevelId <= 2) return;
    c.fail("totalEnemyRankPerLevelIncPerLevelArray starts above level 2");
}

// The bonus wave's last fight: the players come in with the first wave, and
// the last wave ends in slow motion before the bonuses.
void frame_the_waves(GenerationContext& c)
{
    const auto& waves = c.level.waveList;
    waves[0]->eventList.Insert(0, std::make_shared<SEvInstSpawnPlayers>());
    const auto& lastEvents = waves[waves.Count() - 1]->eventList;
    // The count event is found by being last, so this must come before the two Add calls below.
    // The cast is unchecked: generate_waves has to leave a SEvInstCountEnemies at the end of the
    // last wave.
    static_cast<SEvInstCountEnemies&>(*lastEvents[lastEvents.Count() - 1]).timeBeforeNext = 1;
    auto slow = std::make_shared<SEvInstSetSimulationSpeedFactor>();
    slow->speedFactor = Fix(0x4000);  // 0.25
    slow->timeBeforeNext = c.config.waveEndSlowdownDuration;
    // The wave now ends with count, slow, normal. update_survival counts back three events from
    // the end to find that count, so adding or removing an event here means changing it there too.
    lastEvents.Add(slow);
    auto normal = std::make_shared<SEvInstSetSimulationSpeedFactor>();
    normal->speedFactor = Fix::from_int(1);
    normal->timeBeforeNext = c.config.waitDurationBeforeSpawnBonuses;
    lastEvents.Add(normal);
}

}  // namespace

void generate_next_level(SurvivalCampaign& campaign)
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    auto level = std::make_shared<SurvivalLevel>();
    // The id equals the index that the level will have once it is appended at the end of this
    // function.
    level->levelId = campaign.survivalLevelList.Count();
    if (!config) throw InvalidOperationException("Survival configuration: none loaded for level " + std::to_string(level->levelId));
    GenerationContext c{campaign, *campaign.randomGenerator, *config, *level, nullptr, nullptr, nullptr};
    if (config->levelsByLayer < 1) c.fail("levelsByLayer below 1");
    if (config->maxWavesPerLevel < 1) c.fail("maxWavesPerLevel below 1");
    const int32_t n = level->levelId;

    level->bonusRandom = c.random.Next(0, INT32_MAX);
    // Level 0 skips the boss draw, so it is not made a boss level here and uses one draw fewer.
    if (n != 0) {
        level->isBoss = c.random.Next(0, 100) < config->bossLevelPercentage;
        // The last level of a layer is a boss level whatever the draw above gave. With
        // levelsBeforeLayers 3 and levelsByLayer 5, level 7 has index (7 - 3) % 5 = 4 and is
        // forced.
        if (layer_id(*level) != -1 && level_in_layer(*level) == config->levelsByLayer - 1) level->isBoss = true;
    }
    choose_biome(c);
    choose_background(c);
    // level_ref looks the asset up by the level's biomeId and biomeLevelId, so it follows the
    // choices above; draw_active_group then reads levelData.
    c.levelData = level_ref(*level).get();
    level->altMusic = draw_alt_music(c);
    level->activeGroupId = draw_active_group(c);
    check_rank_table(c);
    // The level's target is added to what earlier levels left: 20 left over and a target of 100
    // make 120 available. This has to precede generate_waves, after which the remaining reserve is
    // recorded as leftoverRank.
    campaign.totalRankReserve = wrapping_add(campaign.totalRankReserve, get_target_total_rank(*config, n));
    generate_waves(c);
    level->leftoverRank = campaign.totalRankReserve;
    frame_the_waves(c);
    if (c.biome->canSpawnDestroyables) add_destroyables_and_items(c);
    // Has to follow frame_the_waves, which takes the last wave in the list as the last fight.
    add_bonus_wave(c);
    // A level joins the list only when complete. If a step above throws, the list is unchanged,
    // but the generator and the rank reserve may already have moved on.
    campaign.survivalLevelList.Add(level);
}

std::shared_ptr<SurvivalCampaign> new_campaign(int32_t seed)
{
    auto campaign = std::make_shared<SurvivalCampaign>();
    campaign->seed = seed;
    campaign->randomGenerator->init(seed);
    return campaign;
}

std::shared_ptr<SurvivalLevel> get_level(SurvivalCampaign& campaign, int32_t index)
{
    // The range is tested before the loop, so a bad index generates nothing. On an empty campaign,
    // index 4 generates levels 0 to 4; an index already in the list is returned without any draw.
    if (index < 0 || index > maxSurvivalLevelId)
        throw ArgumentOutOfRangeException("index", "Survival level " + std::to_string(index) +
                                                       " is outside the levels a run can reach (0 to " +
                                                       std::to_string(maxSurvivalLevelId) + ")");
    while (campaign.survivalLevelList.Count() <= index) generate_next_level(campaign);
    return campaign.survivalLevelList[index];
}

}  // namespace survival
