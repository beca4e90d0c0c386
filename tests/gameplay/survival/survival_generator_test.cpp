// The survival level generator on the sample survival configuration: one
// seed, one campaign; the layer and boss rules; enemy choices; the rank
// budget; bonus offers; dynamic events; seeds; and configurations that
// cannot produce a level.
#include "core/exceptions.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_level_properties.h"
#include "gameplay/survival/survival_run_check.h"
#include "persistence/reflection.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// get_level generates the levels still missing, up to the one asked for, and keeps them in the
// campaign. All draws come from the campaign's own generator, so the result depends on the seed
// and on the configuration at the time of the call; a test edits its data first.
std::shared_ptr<SurvivalCampaign> campaign_up_to(int32_t seed, int32_t level)
{
    auto campaign = survival::new_campaign(seed);
    survival::get_level(*campaign, level);
    return campaign;
}

// Picks the events of one kind and keeps their order in the wave. The result is empty when there
// are none, so callers that take [0] rely on the wave holding at least one.
template <class Event>
std::vector<std::shared_ptr<Event>> events_of(const SurvivalWaveInstance& wave)
{
    std::vector<std::shared_ptr<Event>> found;
    for (const auto& event : wave.eventList)
        if (auto kind = std::dynamic_pointer_cast<Event>(event)) found.push_back(kind);
    return found;
}

// An empty string means that generation succeeded. Only InvalidOperationException is turned into
// text; another kind of exception escapes and fails the test.
std::string generation_error(int32_t upTo)
{
    const auto campaign = survival::new_campaign(4242);
    try {
        survival::get_level(*campaign, upTo);
    } catch (const InvalidOperationException& error) {
        return error.what();
    }
    return "";
}

// A level as the reference model prints it: id, boss, biome, biome level,
// decor step, group, alternative music, leftover rank | each fight wave's
// template and enemies | the four offers.
std::string line(const SurvivalLevel& level)
{
    std::string text = std::to_string(level.levelId);
    // The flags are converted to int32_t so that the list has one element type and they print as 0
    // or 1.
    for (int32_t v : {int32_t{level.isBoss}, level.biomeId, level.biomeLevelId, level.decorStateStep, level.activeGroupId,
                      int32_t{level.altMusic}, level.leftoverRank})
        text += " " + std::to_string(v);
    text += " |";
    // The last wave is the bonus wave; it has no template and no fight, so its offers are printed
    // separately below.
    for (int32_t w = 0; w < level.waveList.Count() - 1; ++w) {
        text += (w == 0 ? " " : " ") + std::to_string(level.waveList[w]->waveId) + ":";
        bool first = true;
        for (const auto& spawn : events_of<SEvInstSpawnEnemy>(*level.waveList[w])) {
            // An enemy prints as category/enemy: "1/0" is enemy 0 of category 1.
            text += (first ? "" : ",") + std::to_string(spawn->enemyId.categoryId) + "/" + std::to_string(spawn->enemyId.enemyId);
            first = false;
        }
    }
    text += " | ";
    const auto offers = events_of<SEvInstSpawnBonusTvs>(*level.waveList[level.waveList.Count() - 1])[0]->bonusIdArray;
    for (int32_t k = 0; k < offers.Length(); ++k) text += (k ? "," : "") + std::to_string(offers[k]);
    return text;
}

}  // namespace

// The first row reads: level 0, no boss, biome 0, leftover rank -250; template 0 with three of
// enemy 0/2, then template 1 with 0/0 and 0/2; bonuses 4, 2, 1 and 6 offered. A change in the
// order or number of draws shifts every value drawn after it.
TEST(SurvivalGenerator, MatchesTheReferenceModel)
{
    // Printed by tests/gameplay/survival/survival_reference_model.py.
    const std::vector<std::string> expected = {
        "0 0 0 0 0 0 0 -250 | 0:0/2,0/2,0/2 1:0/0,0/2 | 4,2,1,6",
        "1 0 2 0 1 0 0 0 | 2:0/0,0/0,0/0 | 6,4,1,5",
        "2 0 1 0 1 0 0 -270 | 2:0/2,0/2,0/2 1:0/1,0/0 0:0/1,0/1,0/1 | 2,5,4,0",
        "3 1 2 0 0 0 1 -270 | 4:1/0,0/2 | 7,3,6,0",
        "4 1 1 0 0 1 1 -250 | 4:1/0,0/1 | 7,1,2,3",
        "5 1 2 0 1 0 1 -200 | 4:1/0,0/0 | 1,2,0,6",
        "6 0 1 0 1 0 0 -40 | 2:0/1,0/1,0/1 | 3,6,7,4",
        "7 0 2 0 0 0 0 -90 | 0:0/2,0/2,0/2 0:0/0,0/0,0/0 | 7,6,5,2",
        "8 1 1 0 0 0 1 -90 | 5:1/0,0/0,0/0 | 0,4,5,1",
        "9 1 2 0 1 1 1 -190 | 5:1/0,0/2,0/2 | 2,3,0,6",
        "10 1 1 0 1 1 1 -250 | 5:1/0,0/1,0/1 | 6,0,4,5",
        "11 1 2 0 0 1 1 -350 | 5:1/0,0/2,0/2 | 6,1,7,4",
        "12 1 1 0 0 0 1 -300 | 4:1/0,0/0 | 1,3,6,0"};
    SurvivalData data;
    const auto campaign = campaign_up_to(4242, 12);
    for (int32_t i = 0; i <= 12; ++i) EXPECT_EQ(line(*campaign->survivalLevelList[i]), expected[i]);
    // The next draw shows that the generator stands where the model's does, which equal levels
    // alone would not prove: a surplus draw at the very end leaves no trace in them.
    EXPECT_EQ(campaign->randomGenerator->Next(0, INT32_MAX), 2053551465);
}

TEST(SurvivalGenerator, OneSeedGivesOneCampaignWhicheverWayItIsGrown)
{
    SurvivalData data;
    const auto a = campaign_up_to(4242, 12);
    const auto b = campaign_up_to(4242, 12);
    for (int32_t i = 0; i <= 12; ++i)
        EXPECT_TRUE(reflection::deep_equals(a->survivalLevelList[i], b->survivalLevelList[i])) << i;
    // The hash covers the campaign record as a whole, beyond the level list compared above.
    EXPECT_EQ(record_hash(box(a)), record_hash(box(b)));

    // Level 5 at once, or levels 0 to 5 one by one: the same campaign, generator included.
    const auto direct = campaign_up_to(4242, 5);
    const auto stepwise = survival::new_campaign(4242);
    // Six calls make levels 0 to 5, the same range that get_level(5) fills in one go.
    for (int32_t i = 0; i < 6; ++i) survival::generate_next_level(*stepwise);
    EXPECT_TRUE(reflection::deep_equals(direct, stepwise));
    // Drawing advances both generators, so this comes after the comparison of the whole campaigns.
    EXPECT_EQ(direct->randomGenerator->Next(), stepwise->randomGenerator->Next());

    const auto other = campaign_up_to(77, 12);
    // One differing level is enough, since two seeds may well agree on some levels.
    bool differs = false;
    for (int32_t i = 0; i <= 12; ++i)
        differs = differs || !reflection::deep_equals(a->survivalLevelList[i], other->survivalLevelList[i]);
    EXPECT_TRUE(differs);
}

TEST(SurvivalGenerator, LevelZeroLayersAndBossLevels)
{
    SurvivalData data;
    // Without chance bosses only the fixed ones at the end of each layer are left. With the
    // sample's percentage this seed already has a boss on level 3.
    data.config->bossLevelPercentage = 0;
    const auto campaign = campaign_up_to(4242, 12);
    const auto& levels = campaign->survivalLevelList;
    EXPECT_FALSE(levels[0]->isBoss);
    EXPECT_EQ(levels[0]->biomeId, 0);
    const auto& level0Bonus = *events_of<SEvInstSpawnBonusTvs>(*levels[0]->waveList[levels[0]->waveList.Count() - 1])[0];
    // bonusCount is a field of its own and not the length of bonusIdArray: the reference rows list
    // four ids for level 0 as well.
    EXPECT_EQ(level0Bonus.bonusCount, 3);
    std::vector<int32_t> bosses, firstInLayer;
    for (int32_t i = 0; i <= 12; ++i) {
        if (levels[i]->isBoss) bosses.push_back(i);
        if (survival::is_first_level_in_layer(*levels[i])) firstInLayer.push_back(i);
        // Biome 2 never holds a boss level.
        if (levels[i]->isBoss) { EXPECT_NE(levels[i]->biomeId, 2) << i; }
        // Biome 0 is kept for level 0 and does not come back later.
        if (i > 0) { EXPECT_NE(levels[i]->biomeId, 0) << i; }
    }
    // Level 0 stands outside the layers, which then hold four levels each: 1 to 4, 5 to 8 and 9 to
    // 12. The boss closes a layer and the next level opens one.
    EXPECT_EQ(bosses, (std::vector<int32_t>{4, 8, 12}));
    EXPECT_EQ(firstInLayer, (std::vector<int32_t>{1, 5, 9}));
    // Positions in a layer count from 0: level 3 is the third of levels 1 to 4, so 2. Level 0
    // belongs to no layer and gets -1.
    EXPECT_EQ(survival::level_in_layer(*levels[3]), 2);
    EXPECT_EQ(survival::layer_id(*levels[0]), -1);
    // A boss level: one generated (boss) wave, then the bonus wave, offering bossBonusCount.
    ASSERT_EQ(levels[4]->waveList.Count(), 2);
    // A fight wave's waveId is an index into waveArray. The bonus wave has -1 instead, so the id
    // must be checked before it is used as an index.
    EXPECT_TRUE(data.config->waveArray[levels[4]->waveList[0]->waveId]->isBoss);
    EXPECT_EQ(levels[4]->waveList[1]->waveId, -1);
    EXPECT_EQ(events_of<SEvInstSpawnBonusTvs>(*levels[4]->waveList[1])[0]->bonusCount, 3);
    // The regular level just before the boss offers 4, against 3 on the boss level.
    EXPECT_EQ(events_of<SEvInstSpawnBonusTvs>(*levels[3]->waveList[levels[3]->waveList.Count() - 1])[0]->bonusCount, 4);
}

TEST(SurvivalGenerator, WavesFrameTheLevelAndCarryTheRankBudget)
{
    SurvivalData data;
    const auto campaign = campaign_up_to(4242, 12);
    // Runs along with the generator's own account; it is never reset, since each level inherits
    // what the one before left or overspent.
    int32_t reserve = 0;
    for (const auto& level : campaign->survivalLevelList) {
        const auto& waves = level->waveList;
        // One fight wave and the bonus wave are the least a level can have. The checks below index
        // Count() - 2, so the test stops here if there are fewer.
        ASSERT_GE(waves.Count(), 2);
        // Destroyables are optional, but when present they come first and push the players' spawn
        // to index 1.
        const int32_t playersAt = std::dynamic_pointer_cast<SEvInstSpawnDestroyables>(waves[0]->eventList[0]) ? 1 : 0;
        EXPECT_NE(std::dynamic_pointer_cast<SEvInstSpawnPlayers>(waves[0]->eventList[playersAt]), nullptr);
        // The last fight wave closes with three fixed events: the enemy count, the slow motion at
        // a quarter of the speed, then the second speed event. They are therefore found by
        // counting back from the end.
        const auto& last = waves[waves.Count() - 2]->eventList;
        const auto slow = std::dynamic_pointer_cast<SEvInstSetSimulationSpeedFactor>(last[last.Count() - 2]);
        const auto normal = std::dynamic_pointer_cast<SEvInstSetSimulationSpeedFactor>(last[last.Count() - 1]);
        ASSERT_TRUE(slow && normal);
        EXPECT_EQ(slow->speedFactor, Fix(0x4000));
        EXPECT_EQ(slow->timeBeforeNext, 120);
        EXPECT_EQ(normal->timeBeforeNext, 120);
        EXPECT_EQ(std::dynamic_pointer_cast<SEvInstCountEnemies>(last[last.Count() - 3])->timeBeforeNext, 1);
        // The reserve: what the previous level left (possibly negative) plus this level's budget, less the spawns.
        reserve += survival::get_target_total_rank(*data.config, level->levelId) - survival::total_rank(*level);
        EXPECT_EQ(level->leftoverRank, reserve) << level->levelId;
    }
    EXPECT_EQ(survival::get_target_total_rank(*data.config, 0), 200);
    EXPECT_EQ(survival::get_target_total_rank(*data.config, 1), 400);
    // Added only after the campaign has been checked, so it affects nothing but the query below.
    auto increase = std::make_shared<SurvivalTotalEnemyRankPerLevelIncPerLevel>();
    increase->startLevelId = 2;
    increase->incPerLevel = 50;
    data.config->totalEnemyRankPerLevelIncPerLevelArray =
        Array<std::shared_ptr<SurvivalTotalEnemyRankPerLevelIncPerLevel>>{increase};
    // The starting level itself counts: levels 2 and 3 add 50 each to the 400 of level 1.
    EXPECT_EQ(survival::get_target_total_rank(*data.config, 3), 500);
}

TEST(SurvivalGenerator, SpawnEventsOfOneGroupShareAnEnemyAndRotationsCoverEveryEnemyFirst)
{
    SurvivalData data;
    // Only the "pair" template (2 then 1 of thug group 1) for regular levels.
    for (int32_t w = 1; w < 4; ++w) data.config->waveArray[w]->minLevel = 999999;
    const auto campaign = campaign_up_to(4242, 12);
    std::vector<int32_t> choices;
    for (const auto& level : campaign->survivalLevelList) {
        for (const auto& wave : level->waveList) {
            const auto spawns = events_of<SEvInstSpawnEnemy>(*wave);
            // Skips the bonus wave, whose id is -1, and the boss templates, which stay available
            // beside template 0.
            if (wave->waveId != 0) continue;
            // The template's counts are expanded into one event per enemy, 2 + 1 = 3. All three
            // must name the same enemy, because both authored events belong to group 1.
            ASSERT_EQ(spawns.size(), 3u);
            for (const auto& spawn : spawns) {
                EXPECT_EQ(spawn->enemyId, spawns[0]->enemyId);
                EXPECT_EQ(spawn->soundEvent, String("survival_spawn_thug"));
            }
            // One choice is kept per wave, as its three spawns are equal. Biome 1 is left out
            // because thug 1 is eligible there too.
            if (level->biomeId != 1) choices.push_back(spawns[0]->enemyId.enemyId);
        }
    }
    // Outside biome 1 the eligible thugs are 0 and 2: each rotation of two holds both.
    // (Rotations may straddle a biome 1 level, so only count runs of levels outside it.)
    ASSERT_GE(choices.size(), 4u);
    // The set drops order and repeats: it shows that thugs 0 and 2 both turn up and that thug 1
    // does not.
    EXPECT_EQ(std::set<int32_t>(choices.begin(), choices.end()), (std::set<int32_t>{0, 2}));
}

TEST(SurvivalGenerator, BonusOffersRespectOccurrencesAndNeverFourWeaponBonuses)
{
    {
    // The inner block ends this sample data before the second one below is built, so the two
    // configurations do not exist side by side.
    SurvivalData data;
    for (const auto& bonus : data.config->bonusArray) bonus->weaponRelated = true;
    // Bonus 5 is the only one not tied to weapons, so an offer of four different bonuses passes
    // only if it includes 5.
    data.config->bonusArray[5]->weaponRelated = false;
    const auto campaign = campaign_up_to(4242, 12);
    for (const auto& level : campaign->survivalLevelList) {
        const auto offers = events_of<SEvInstSpawnBonusTvs>(*level->waveList[level->waveList.Count() - 1])[0]->bonusIdArray;
        int32_t weaponRelated = 0;
        for (int32_t id : offers) weaponRelated += data.config->bonusArray[id]->weaponRelated ? 1 : 0;
        EXPECT_LT(weaponRelated, 4) << level->levelId;
    }
    }

    // Two bonuses offered once each: level 0 offers them and twice bonus 0 without a draw; level 1 only bonus 0.
    // Every bonus 0 given, drawn or not, is a taken bonus and counts: 1 + 2 on level 0, 4 more on level 1.
    SurvivalData few;
    // The entries keep their indices 0 and 1, so the ids in the offers still match their records.
    few.config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{few.config->bonusArray[0], few.config->bonusArray[1]};
    for (const auto& bonus : few.config->bonusArray) bonus->maxOccurrences = 1;
    const auto scarce = campaign_up_to(4242, 1);
    const auto offers0 = events_of<SEvInstSpawnBonusTvs>(*scarce->survivalLevelList[0]->waveList[scarce->survivalLevelList[0]->waveList.Count() - 1])[0]->bonusIdArray;
    // Compared as a set because the seed decides which of the two is drawn first; the fill with
    // bonus 0 follows in fixed places.
    EXPECT_EQ(std::set<int32_t>({offers0[0], offers0[1]}), (std::set<int32_t>{0, 1}));
    EXPECT_EQ(offers0[2], 0);
    EXPECT_EQ(offers0[3], 0);
    const auto offers1 = events_of<SEvInstSpawnBonusTvs>(*scarce->survivalLevelList[1]->waveList[scarce->survivalLevelList[1]->waveList.Count() - 1])[0]->bonusIdArray;
    // Both bonuses reached their limit of one on level 0, so level 1 has no candidate left and all
    // of its offers are the fallback.
    for (int32_t id : offers1) EXPECT_EQ(id, 0);
    // maxOccurrences limits what can be drawn, not what is given: bonus 0 reaches 3 + 4 = 7 with a
    // limit of 1.
    EXPECT_EQ(scarce->spawnCountByBonusId[0], 7);
    EXPECT_EQ(scarce->spawnCountByBonusId[1], 1);
}

// Rows 0 and 1 equal those of the unlimited run. The first change is on level 2, which offers 3
// and 0 in the last two places where the other run has 4 and 0.
TEST(SurvivalGenerator, ScarceBonusesMatchTheReferenceModel)
{
    // Printed by tests/gameplay/survival/survival_reference_model.py scarce:
    // bonus 0 may be offered 8 times, the others twice. The bonuses 0 given
    // once no candidate is left count, so bonus 0 soon leaves the candidates
    // and draws nothing after; counted as not taken, it would be drawn again
    // and the levels would differ from level 7 on.
    const std::vector<std::string> expected = {
        "0 0 0 0 0 0 0 -250 | 0:0/2,0/2,0/2 1:0/0,0/2 | 4,2,1,6",
        "1 0 2 0 1 0 0 0 | 2:0/0,0/0,0/0 | 6,4,1,5",
        "2 0 1 0 1 0 0 -270 | 2:0/2,0/2,0/2 1:0/1,0/0 0:0/1,0/1,0/1 | 2,5,3,0",
        "3 1 2 0 0 0 1 -270 | 4:1/0,0/2 | 7,0,3,0",
        "4 1 1 0 0 1 1 -330 | 5:1/0,0/1,0/1 | 7,0,0,0",
        "5 1 2 0 1 0 1 -330 | 5:1/0,0/0,0/0 | 0,0,0,0",
        "6 1 1 0 1 0 1 -390 | 5:1/0,0/1,0/1 | 0,0,0,0",
        "7 0 2 0 0 1 0 -140 | 2:0/0,0/0,0/0 | 0,0,0,0",
        "8 1 1 0 0 1 1 -140 | 4:1/0,0/2 | 0,0,0,0",
        "9 0 2 0 1 0 0 -40 | 3:0/0,0/0,0/2,0/2 | 0,0,0,0",
        "10 0 1 0 1 1 0 0 | 3:0/1,0/1,0/2,0/2 | 0,0,0,0",
        "11 0 2 0 0 0 0 -50 | 2:0/2,0/2,0/2 0:0/0,0/0,0/0 | 0,0,0,0",
        "12 1 1 0 0 1 1 -30 | 4:1/0,0/1 | 0,0,0,0"};
    SurvivalData data;
    for (const auto& bonus : data.config->bonusArray) bonus->maxOccurrences = 2;
    // Set after the loop, which would otherwise put bonus 0 back to 2.
    data.config->bonusArray[0]->maxOccurrences = 8;
    const auto campaign = campaign_up_to(4242, 12);
    for (int32_t i = 0; i <= 12; ++i) EXPECT_EQ(line(*campaign->survivalLevelList[i]), expected[i]);
    EXPECT_EQ(campaign->randomGenerator->Next(0, INT32_MAX), 2055411963);
    // Thirteen levels of four offers make 52. The seven other bonuses use up their two each, 14 in
    // all, and the remaining 38 are bonus 0, far above its limit of 8.
    const int32_t offered[] = {38, 2, 2, 2, 2, 2, 2, 2};
    for (int32_t id = 0; id < 8; ++id) EXPECT_EQ(campaign->spawnCountByBonusId[id], offered[id]) << id;
}

// Two machines of one session, or a run and its replay, hold different
// assets in their caches at times: the bonuses offered come from the
// records alone.
TEST(SurvivalGenerator, TheBonusesOfferedDoNotDependOnWhatTheAssetCacheHolds)
{
    SurvivalData data;
    // Puts the ids of all levels in one list, in level order and then offer order, so that
    // comparing two lists also compares the positions.
    const auto offers_of = [](const SurvivalCampaign& campaign) {
        std::vector<int32_t> offers;
        for (const auto& level : campaign.survivalLevelList)
            for (int32_t id : events_of<SEvInstSpawnBonusTvs>(*level->waveList[level->waveList.Count() - 1])[0]->bonusIdArray)
                offers.push_back(id);
        return offers;
    };
    // Grown while the feedbacks are still cached; the second campaign uses the same seed and
    // records once they are gone.
    const auto loaded = campaign_up_to(4242, 12);
    const std::vector<int32_t> offered = offers_of(*loaded);
    // The elemental bonuses are among them, so a campaign that left them out would differ.
    for (const int32_t elemental : {3, 6, 7})
        EXPECT_NE(std::find(offered.begin(), offered.end(), elemental), offered.end()) << elemental;

    // Their feedbacks leave the cache.
    const GlobalAssetsData& globals = *data.root->globals;
    // buffOnFire is a single reference, so it is wrapped in an array to go through the same loop
    // as the other three.
    for (const Array<AssetRef_s<FeedbackData>>& feedbacks :
         {globals.buffGetToxic, globals.buffSetOnFire, globals.buffElectrified, Array<AssetRef_s<FeedbackData>>{globals.buffOnFire}})
        for (const AssetRef_s<FeedbackData>& feedback : feedbacks) asset_cache::remove_asset_object(feedback.Path(), type_of<FeedbackData>());
    // Confirms that the removal took effect. If the feedbacks were still found, the comparison
    // below would hold without proving anything.
    ASSERT_FALSE(survival::check_run_data(*data.config).bonusesMissingEffects.empty());

    const auto unloaded = campaign_up_to(4242, 12);
    EXPECT_EQ(offers_of(*unloaded), offered);
    for (int32_t i = 0; i <= 12; ++i)
        EXPECT_TRUE(reflection::deep_equals(loaded->survivalLevelList[i], unloaded->survivalLevelList[i])) << i;
    // The hash also takes in what lies outside the level list, so a difference elsewhere in the
    // campaign record would show too.
    EXPECT_EQ(record_hash(box(loaded)), record_hash(box(unloaded)));
}

TEST(SurvivalGenerator, WhatTheDataDoesNotHoldIsFoundWhenTheRunIsSetUp)
{
    SurvivalData data;
    // The untouched sample passes both checks, so whatever is reported below comes from the edits
    // made here.
    EXPECT_FALSE(survival::check_run_data(*data.config).refused());
    EXPECT_TRUE(survival::check_run_data(*data.config).bonusesMissingEffects.empty());

    // The toxic bonus (3) without its feedback: named, and the run goes on.
    data.root->globals->buffGetToxic = Array<AssetRef_s<FeedbackData>>{AssetRef_s<FeedbackData>(String("Feedbacks/none"))};
    const survival::RunCheck bonuses = survival::check_run_data(*data.config);
    // A missing effect is only reported. refused() stays false, since the bonus can still be
    // offered and the run can start.
    EXPECT_FALSE(bonuses.refused());
    ASSERT_EQ(bonuses.bonusesMissingEffects.size(), 1u);
    EXPECT_EQ(bonuses.bonusesMissingEffects[0],
              "bonus 3 (\"toxic\") needs \"Feedbacks/none\", which the data does not hold");

    // A missing enemy, weapon or level refuses the run, each named.
    data.config->enemyCategoryArray[0]->enemyArray[1]->characterDataRef.set_Path(String("Characters/Nobody"));
    // The weapon is checked separately from the character: this enemy's characterDataRef stays
    // valid, and the message names the weapon.
    data.config->enemyCategoryArray[1]->enemyArray[0]->weapon.set_Path(String("Objects/NoWeapon"));
    data.config->biomeArray[2]->levelArray[0]->levelRef.set_Path(String("Levels/Nowhere"));
    const survival::RunCheck run = survival::check_run_data(*data.config);
    // The comparison includes the order: biomes and their levels first, then enemies by category,
    // whatever order the edits were made in. The toxic feedback is still missing at this point,
    // but it does not appear among the refusals.
    EXPECT_EQ(run.refusals, (std::vector<std::string>{
                                "biome 2 level 0 names \"Levels/Nowhere\", which the data does not hold",
                                "enemy 1 of \"thug\" names \"Characters/Nobody\", which the data does not hold",
                                "enemy 0 of \"boss\"'s weapon names \"Objects/NoWeapon\", which the data does not hold"}));
}

TEST(SurvivalGenerator, DynamicEventsRepeatTheWavesTimeline)
{
    SurvivalData data;
    auto level = asset_cache::get<LevelData>(String("Levels/Survival0"));
    RandomGenerator generator;
    generator.init(9);
    // Copied before the list is generated, so the replay starts from the same state and yields the
    // same draws.
    RandomGenerator replay = generator;
    const auto list = survival::generate_dynamic_event_list(*level, 0, generator, 0);
    ASSERT_EQ(list.Count(), 32);
    // The first wait has its own range, 120 plus a draw from Next(0, 61); the others take 240 plus
    // a draw from Next(0, 121). The replay matches only if the generator draws once per event, in
    // list order.
    EXPECT_EQ(list[0].waitDurationBefore, 120 + replay.Next(0, 61));
    for (int32_t k = 1; k < 32; ++k) EXPECT_EQ(list[k].waitDurationBefore, 240 + replay.Next(0, 121));
    // A timeline index of -1 means that there are no dynamic events and gives an empty list.
    EXPECT_EQ(survival::generate_dynamic_event_list(*level, -1, generator, 0).Count(), 0);
    SurvivalWaveInstance wave;
    wave.dynamicEventList = list;
    // The wave stores only the events; their name is looked up in the level they were generated
    // from.
    EXPECT_EQ(survival::get_dynamic_events_name(wave, *level), String("hazards"));
}

TEST(SurvivalGenerator, SeedsAndEnemyIds)
{
    RandomGenerator generator;
    generator.init(503);
    EXPECT_EQ(generator.Next(0, INT32_MAX), 1087005342);
    // The seed of week 0 is the first draw of a generator initialised with 503, as the line above
    // shows. These values are pinned because another formula would give a known week a different
    // campaign.
    EXPECT_EQ(game::get_survival_seed_from_week_id(0), 1087005342);
    EXPECT_EQ(game::get_survival_seed_from_week_id(1), 61421514);
    EXPECT_EQ(game::get_survival_seed_from_week_id(2), 1183321333);
    // The enemy id is the high part and the category the low one: 2 x 256 + 3 = 515, so {3, 2} and
    // {2, 3} do not collide.
    EXPECT_EQ(survival::hash_code(SurvivalEnemyId_s{3, 2}), 2 * 256 + 3);
    EXPECT_EQ(SurvivalEnemyId_s::Invalid, (SurvivalEnemyId_s{255, 0}));

    SurvivalData data;
    EXPECT_EQ(survival::get_enemy_id(*data.config, String(survival_sample::bossPath)), (SurvivalEnemyId_s{1, 0}));
    // An unknown path gives {0, 0}, which is also the id of a real enemy and not Invalid; the
    // result alone cannot tell a caller that the search failed.
    EXPECT_EQ(survival::get_enemy_id(*data.config, String("Characters/Nobody")), (SurvivalEnemyId_s{0, 0}));
    // An id outside the configuration still gives a path, here the sample boss's.
    EXPECT_EQ(survival::get_enemy_character_data_path(*data.config, {9, 9}), String(survival_sample::bossPath));
    // The next reward lies strictly above the given value: from 0 it is at 5, and at 5 itself none
    // is left, hence -1.
    EXPECT_EQ(survival::get_next_reward_at(*data.config, 0), 5);
    EXPECT_EQ(survival::get_next_reward_at(*data.config, 5), -1);
}

TEST(SurvivalGenerator, ConfigurationsThatCannotProduceALevelStopWithTheirReason)
{
    // breakIt is a plain function pointer, so the lambdas cannot capture anything and work only on
    // the configuration passed in. upTo is the level asked for; the message names the level that
    // failed, which may come earlier, as when level 4 is asked for and level 3 has no boss
    // template.
    struct Case {
        const char* name;
        void (*breakIt)(SurvivalConfigData&);
        int32_t upTo;
        const char* message;
    };
    const Case cases[] = {
        {"no regular template", [](SurvivalConfigData& c) { for (auto& w : c.waveArray) w->maxLevel = 6; }, 7,
         "Survival configuration: no regular wave template for level 7"},
        // Level 3 is the seed's first boss level (the reference model's list).
        {"no boss template", [](SurvivalConfigData& c) { c.waveArray[4]->minLevel = c.waveArray[5]->minLevel = 50; }, 4,
         "Survival configuration: no boss wave template for level 3"},
        {"no eligible enemy", [](SurvivalConfigData& c) { for (auto& e : c.enemyCategoryArray[0]->enemyArray) e->minLevel = 50; }, 0,
         "Survival configuration: no eligible enemy in category \"thug\" for level 0"},
        // Level 0 already fills the list of the biomes to come.
        {"no boss biome", [](SurvivalConfigData& c) { c.biomeArray[1]->canBeBoss = false; }, 1,
         "Survival configuration: no boss-capable biome besides biome 0 for level 0"},
        {"one biome", [](SurvivalConfigData& c) { c.biomeArray = Array<std::shared_ptr<SurvivalBiome>>{c.biomeArray[0]}; }, 1,
         "Survival configuration: no boss-capable biome besides biome 0 for level 0"},
        {"no layers", [](SurvivalConfigData& c) { c.levelsByLayer = 0; }, 0,
         "Survival configuration: levelsByLayer below 1 for level 0"},
        {"zero weights", [](SurvivalConfigData& c) { for (auto& d : c.destroyableCountArray) d->probability = 0; c.biomeArray[0]->canSpawnDestroyables = true; }, 0,
         "Survival configuration: destroyableCountArray is empty or weighs nothing for level 0"},
        {"late table", [](SurvivalConfigData& c) {
             // The table is first needed on level 2, so levels 0 and 1 are generated before its
             // start at level 3 is found to be too late.
             auto inc = std::make_shared<SurvivalTotalEnemyRankPerLevelIncPerLevel>();
             inc->startLevelId = 3;
             c.totalEnemyRankPerLevelIncPerLevelArray = Array<std::shared_ptr<SurvivalTotalEnemyRankPerLevelIncPerLevel>>{inc};
         }, 2, "Survival configuration: totalEnemyRankPerLevelIncPerLevelArray starts above level 2 for level 2"},
    };
    for (const Case& test : cases) {
        // Each case gets fresh sample data, so one broken configuration does not carry over into
        // the next.
        SurvivalData data;
        test.breakIt(*data.config);
        EXPECT_EQ(generation_error(test.upTo), test.message) << test.name;
    }
    SurvivalData data;
    auto level = asset_cache::get<LevelData>(String("Levels/Survival0"));
    // A negative variation leaves no range to draw the start time from, so the list is refused
    // with an exception.
    level->_timelineArray[0]->survivalEvent->startTimeVar = -1;
    RandomGenerator generator;
    generator.init(1);
    EXPECT_THROW(survival::generate_dynamic_event_list(*level, 0, generator, 3), InvalidOperationException);
    const auto campaign = survival::new_campaign(1);
    // The limit is checked before anything is generated, which is why the level list is still
    // empty afterwards.
    EXPECT_THROW(survival::get_level(*campaign, survival::maxSurvivalLevelId + 1), ArgumentOutOfRangeException);
    EXPECT_EQ(campaign->survivalLevelList.Count(), 0);
}

TEST(SurvivalGenerator, ABiomeListWithNoRoomToMoveAnEntryLeavesItInPlace)
{
    // One biome besides biome 0: level 2 refills the list with the previous level's biome alone.
    SurvivalData data;
    // Both entries keep their indices, so biome 1 is the only choice from level 1 on, for regular
    // and boss levels alike.
    data.config->biomeArray = Array<std::shared_ptr<SurvivalBiome>>{data.config->biomeArray[0], data.config->biomeArray[1]};
    // A list with a single entry offers no other place for a biome that would repeat, so it stays
    // and the biome follows itself. Six levels go through several refills of the list.
    const auto campaign = campaign_up_to(4242, 6);
    for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(campaign->survivalLevelList[i]->biomeId, 1);
}
