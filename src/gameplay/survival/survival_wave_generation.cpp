// The fight waves of a generated level: template, dynamic event, enemies and
// the template's events as instances, until the rank budget is spent.
#include "core/random_choice.h"
#include "core/utils_checks.h"
#include "core/utils_collections.h"
#include "core/wrapping.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gameplay/survival/survival_generation_context.h"
#include "gameplay/survival/survival_level_generator.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace survival {
namespace {

using EnemyChoices = std::vector<std::pair<EnemyInWaveId_s, SurvivalEnemyId_s>>;

// Gathers the indices of the templates whose boss flag matches and whose minLevel to maxLevel
// range, both ends included, holds the level's id, then draws one with equal chances. Null entries
// are skipped. The result is an index into config.waveArray, which generate_waves uses to look the
// template up again.
int32_t draw_template(GenerationContext& c, bool bossWave)
{
    // This is the campaign's scratch list, which choose_enemy fills too. It is cleared before and
    // after use, so neither may be called while the other still needs its candidates.
    const List<int32_t>& candidates = c.campaign._tempIdList;
    candidates.Clear();
    const int32_t n = c.level.levelId;
    const auto& templates = c.config.waveArray;
    for (int32_t i = 0; i < utils::get_count(templates); ++i)
        if (templates[i] && templates[i]->isBoss == bossWave && templates[i]->minLevel <= n && n <= templates[i]->maxLevel)
            candidates.Add(i);
    // The draw below needs at least one candidate.
    if (candidates.Count() == 0) c.fail(bossWave ? "no boss wave template" : "no regular wave template");
    const int32_t waveId = candidates[c.random.Next(0, candidates.Count())];
    candidates.Clear();
    return waveId;
}

// The survival-event timeline the wave repeats: on a boss level the first
// one forced for bosses, else a weighted pick among those whose decor step
// condition holds; -1 for none.
int32_t choose_dynamic_event(GenerationContext& c)
{
    const LevelData* data = c.levelData.get();
    const int32_t count = data ? data->get_SurvivalDynamicEventCount() : 0;
    if (count == 0) return -1;
    // On a boss level the lowest forced index wins and nothing is drawn from the generator; with
    // no forced event the level falls through to the weighted pick.
    if (c.level.isBoss)
        for (int32_t k = 0; k < count; ++k)
            if (data->_timelineArray[data->get_survival_dynamic_event_timeline_id(k)]->survivalEvent->forceIfBoss) return k;
    // The pick builds up over the begin, add and end calls with no object to carry it, so keep
    // them in this order and start no other weighted pick in between.
    utils::im_get_random_begin();
    for (int32_t k = 0; k < count; ++k) {
        const auto& event = *data->_timelineArray[data->get_survival_dynamic_event_timeline_id(k)]->survivalEvent;
        if (utils::compare(c.level.decorStateStep, event.decorStateStepRef, event.decorStateStepComparison, false))
            utils::im_get_random_add(k, event.probability);
    }
    return utils::im_get_random_end(c.random);
}

// Whether the enemy at `index` of its category may be drawn for this level: it must exist, suit
// the biome and the level range, and, in a rotating category, not have been drawn yet in the
// current rotation.
bool eligible(const GenerationContext& c, const SurvivalEnemy* enemy, bool rotate, const SurvivalEnemyIdList& rotation,
              int32_t index)
{
    if (!enemy) return false;
    const int32_t biome = c.level.biomeId;
    const int32_t n = c.level.levelId;
    const int32_t exclusive = enemy->exclusiveToBiomeId;
    // A negative exclusiveToBiomeId ties the enemy to no biome; otherwise it must be the level's
    // own, so an enemy exclusive to biome 2 is refused in biome 1.
    if (exclusive >= 0 && exclusive != biome) return false;
    // In such a biome the unrestricted enemies drop out as well: in biome 3, an enemy with -1 is
    // refused and one with 3 passes.
    if (c.biome->onlyExclusiveEnemies && exclusive != biome) return false;
    if (enemy->minLevel > n || n > enemy->maxLevel) return false;
    return !rotate || !rotation.idList.Contains(index);
}

// Draws one eligible enemy of the category with equal chances. A null or unknown category gives
// Invalid, which the callers carry along, while a known category with nobody eligible is a
// failure.
SurvivalEnemyId_s choose_enemy(GenerationContext& c, const String& categoryName)
{
    const int32_t categoryId = c.config.get_enemy_category_id(categoryName.view_or_empty());
    if (categoryId < 0 || categoryName.is_null()) return SurvivalEnemyId_s::Invalid;
    // The id keeps the category in one byte and Invalid's own number is reserved, so a category at
    // or above it would be cut short or mistaken for Invalid.
    if (categoryId >= SurvivalEnemyId_s::Invalid.categoryId)
        c.fail("enemy category " + std::to_string(categoryId) + " cannot be named by an enemy id");
    const SurvivalEnemyCategoryData& category = *c.config.enemyCategoryArray[categoryId];
    std::shared_ptr<SurvivalEnemyIdList> rotation;
    // The rotation lives in the campaign, so it lasts from one call to the next. The shared
    // pointer makes the additions below reach the stored one.
    if (!c.campaign.spawnedEnemiesByCategory.TryGetValue(categoryName, rotation)) {
        rotation = std::make_shared<SurvivalEnemyIdList>();
        c.campaign.spawnedEnemiesByCategory.set_Item(categoryName, rotation);
    }
    const List<int32_t>& candidates = c.campaign._tempIdList;
    // The id keeps the enemy's index in 16 bits: 65535 is the last that fits, and 65536 would turn
    // into 0.
    const int32_t enemyCount = std::min(utils::get_count(category.enemyArray), 0x10000);
    // The second pass runs only after a used-up rotation was emptied. With enemies 0, 1 and 2
    // eligible and 0 and 2 in the rotation, 1 is drawn; the next call finds nobody, clears the
    // rotation and chooses among all three again.
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        candidates.Clear();
        for (int32_t i = 0; i < enemyCount; ++i)
            if (eligible(c, category.enemyArray[i].get(), category.trackAndRotateSpawns, *rotation, i)) candidates.Add(i);
        if (candidates.Count() > 0) break;
        // Every eligible enemy was spawned in this rotation: a new one starts.
        if (rotation->idList.Count() == 0) break;
        rotation->idList.Clear();
    }
    if (candidates.Count() == 0) c.fail("no eligible enemy in category \"" + categoryName.str() + "\"");
    const int32_t enemyId = candidates[c.random.Next(0, candidates.Count())];
    candidates.Clear();
    if (category.trackAndRotateSpawns) rotation->idList.Add(enemyId);
    return SurvivalEnemyId_s{static_cast<uint8_t>(categoryId), static_cast<uint16_t>(enemyId)};
}

// The first choice with that key, or null. The pointer goes into the vector, so it holds only
// until another choice is added.
const SurvivalEnemyId_s* find_choice(const EnemyChoices& choices, const EnemyInWaveId_s& key)
{
    for (const auto& [k, id] : choices)
        if (k == key) return &id;
    return nullptr;
}

// Draws one enemy for each distinct pair of category and group, so spawn events sharing both bring
// the same enemy: groups 0, 1 and 0 of one category make two draws. It runs over the whole
// template first, so that a life check can name an enemy whose spawn event comes later.
void choose_enemies(GenerationContext& c, const SurvivalWaveData& data, EnemyChoices& choices)
{
    for (int32_t i = 0; i < utils::get_count(data.eventArray); ++i) {
        const auto& event = data.eventArray[i];
        const auto* spawn = dynamic_cast<const SEvDataSpawnEnemy*>(event.get());
        if (!spawn) continue;
        EnemyInWaveId_s key{spawn->categoryName, spawn->groupId};
        // An Invalid answer is stored too, so every spawn event has an entry for add_instances to
        // find.
        if (!find_choice(choices, key)) choices.emplace_back(key, choose_enemy(c, spawn->categoryName));
    }
}

// Adds `count` separate spawn instances and takes the enemy's rank off the campaign's reserve for
// each; a count of zero or less adds nothing.
void add_spawns(GenerationContext& c, const SEvDataSpawnEnemy& spawn, SurvivalEnemyId_s enemyId,
                const List<std::shared_ptr<SurvivalEventInstance>>& events)
{
    // An Invalid id has no enemy to look up; its instances are still added but cost no rank.
    const std::shared_ptr<SurvivalEnemy> enemy =
        enemyId == SurvivalEnemyId_s::Invalid ? nullptr : get_enemy(c.config, enemyId);
    for (int32_t k = 0; k < spawn.count; ++k) {
        auto instance = std::make_shared<SEvInstSpawnEnemy>();
        // Each instance takes its own draw, so a changed count shifts every later draw of the
        // generation.
        instance->positionId = c.random.Next(0, INT32_MAX);
        instance->enemyId = enemyId;
        instance->timeBeforeNext = spawn.timeBeforeNext;
        instance->soundEvent = String("survival_spawn_" + std::string(spawn.categoryName.view_or_empty()));
        events.Add(instance);
        // The reserve may go below zero, as generate_waves looks at it only after a whole wave: 10
        // less three enemies of rank 4 leaves -2.
        if (enemy) c.campaign.totalRankReserve = wrapping_sub(c.campaign.totalRankReserve, rank(*enemy));
    }
}

// Copies the check and turns its category and group filter into the character of the enemy chosen
// for that pair. With no filter, or with one that finds no valid choice, characterFilterArray is
// left as constructed.
std::shared_ptr<SurvivalEventInstance> check_life(const GenerationContext& c, const SEvDataCheckEnemyLife& life,
                                                  const EnemyChoices& choices)
{
    auto instance = std::make_shared<SEvInstCheckEnemyLife>();
    instance->referenceFactor = life.referenceFactor;
    instance->oneIsEnough = life.oneIsEnough;
    if (String::IsNullOrEmpty(life.categoryFilter)) return instance;
    const SurvivalEnemyId_s* id = find_choice(choices, {life.categoryFilter, life.groupIdFilter});
    if (id && *id != SurvivalEnemyId_s::Invalid)
        instance->characterFilterArray = Array<AssetRef_s<CharacterData>>{get_enemy(c.config, *id)->characterDataRef};
    return instance;
}

// Turns the template's events into instances in their order; an event of a kind not handled here
// adds nothing.
void add_instances(GenerationContext& c, const SurvivalWaveData& data, const EnemyChoices& choices,
                   const List<std::shared_ptr<SurvivalEventInstance>>& events)
{
    for (int32_t i = 0; i < utils::get_count(data.eventArray); ++i) {
        const auto& event = data.eventArray[i];
        if (const auto* spawn = dynamic_cast<const SEvDataSpawnEnemy*>(event.get())) {
            // The lookup is dereferenced unchecked: choose_enemies must have run on this same
            // template.
            add_spawns(c, *spawn, *find_choice(choices, {spawn->categoryName, spawn->groupId}), events);
        } else if (const auto* count = dynamic_cast<const SEvDataCountEnemies*>(event.get())) {
            auto instance = std::make_shared<SEvInstCountEnemies>();
            instance->lesserOrEqualTo = count->lesserOrEqualTo;
            events.Add(instance);
        } else if (const auto* life = dynamic_cast<const SEvDataCheckEnemyLife*>(event.get())) {
            events.Add(check_life(c, *life, choices));
        } else if (const auto* feedback = dynamic_cast<const SEvDataPlayFeedback*>(event.get())) {
            auto instance = std::make_shared<SEvInstPlayFeedback>();
            instance->feedbackDataRef = feedback->feedbackDataRef;
            instance->timeBeforeNext = feedback->timeBeforeNext;
            events.Add(instance);
        } else if (const auto* focus = dynamic_cast<const SEvDataFocusOnEnemies*>(event.get())) {
            auto instance = std::make_shared<SEvInstFocusOnEnemies>();
            instance->active = focus->active;
            instance->timeBeforeNext = focus->timeBeforeNext;
            events.Add(instance);
        }
    }
    // Every wave closes with a check for no enemies left, followed by the pause between waves,
    // even if its template has no events.
    auto end = std::make_shared<SEvInstCountEnemies>();
    end->lesserOrEqualTo = 0;
    end->timeBeforeNext = c.config.waitDurationBetweenWaves;
    events.Add(end);
}

}  // namespace

// Adds waves until the rank reserve is spent or maxWavesPerLevel is reached. The reserve is tested
// after each wave, so the last one may overspend: 10 with waves costing 6 gives two waves and
// leaves -2.
void generate_waves(GenerationContext& c)
{
    for (int32_t i = 0; i < c.config.maxWavesPerLevel; ++i) {
        // Only the first wave generated on a boss level is a boss wave, and the loop ends after
        // it, so such a level has a single wave.
        const bool bossWave = c.level.isBoss && i == 0;
        auto wave = std::make_shared<SurvivalWaveInstance>();
        // Each wave goes to the front, so the list runs in the reverse order of generation.
        c.level.waveList.Insert(0, wave);
        // The template, the dynamic event, its times and the enemies draw from one generator in
        // this order; moving a step changes the level that a given generator state produces.
        wave->waveId = draw_template(c, bossWave);
        const int32_t dynamicEvent = choose_dynamic_event(c);
        if (c.levelData)
            wave->dynamicEventList = generate_dynamic_event_list(*c.levelData, dynamicEvent, c.random, c.level.levelId);
        const SurvivalWaveData& data = *c.config.waveArray[wave->waveId];
        EnemyChoices choices;
        choose_enemies(c, data, choices);
        add_instances(c, data, choices, wave->eventList);
        if (c.campaign.totalRankReserve <= 0 || bossWave) break;
    }
}

// Makes 32 entries of the same event: the first carries the start time, the other 31 an interval,
// each with its own random addition. A negative event or timeline id gives an empty list.
List<SurvivalDynamicEvent_s> generate_dynamic_event_list(const LevelData& levelData, int32_t eventId,
                                                         RandomGenerator& generator, int32_t levelId)
{
    auto list = List<SurvivalDynamicEvent_s>::make();
    if (eventId < 0) return list;
    const int32_t timelineId = levelData.get_survival_dynamic_event_timeline_id(eventId);
    if (timelineId < 0) return list;
    const auto& event = *levelData._timelineArray[timelineId]->survivalEvent;
    const auto fail = [&](const char* what) {
        throw InvalidOperationException("Survival configuration: " + std::string(what) + " of survival event " +
                                        std::to_string(eventId) + " out of range for level " + std::to_string(levelId));
    };
    // The draws below add 1 to make the variation inclusive, which would overflow at INT32_MAX,
    // and a negative variation leaves no valid range.
    if (event.startTimeVar < 0 || event.startTimeVar == INT32_MAX) fail("startTimeVar");
    if (event.intervalTimeVar < 0 || event.intervalTimeVar == INT32_MAX) fail("intervalTimeVar");
    // A startTime of 100 with a startTimeVar of 20 gives a value from 100 to 120.
    list.Add({eventId, wrapping_add(event.startTime, generator.Next(0, event.startTimeVar + 1))});
    for (int32_t k = 1; k < 32; ++k)
        list.Add({eventId, wrapping_add(event.intervalTime, generator.Next(0, event.intervalTimeVar + 1))});
    return list;
}

// Looks at the first entry only, which is enough because the generated list repeats one event id;
// without an event or timeline the name is empty.
String get_dynamic_events_name(const SurvivalWaveInstance& wave, const LevelData& levelData)
{
    if (wave.dynamicEventList.Count() == 0) return String("");
    const int32_t timelineId = levelData.get_survival_dynamic_event_timeline_id(wave.dynamicEventList[0].eventId);
    if (timelineId < 0) return String("");
    return levelData._timelineArray[timelineId]->name;
}

}  // namespace survival
