/*
 * Runs training, either as a row of lessons or as one free sandbox level, and keeps the places of
 * the training pickups in the local settings. A start rebuilds the spawnable list, sets the state
 * to loading and opens a screen; the next on_next starts the session, and the one after it ends
 * the session and, for lessons, moves on to a later stage and starts again. Restarting and
 * quitting save the pickup places before they exit the session, because those places are read from
 * the running level. Settings are read through TrainingCfg, which chooses between the local and
 * the replicated copy, while saving and resetting write the local one.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/array_resizing.h"
#include "core/number_text.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/game.h"
#include "gameplay/objects/pickup_instance.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/save_files.h"
#include "schema/gameplay_config_data.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/main_root_content.h"
#include "schema/pickup_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Training = GameMode::Training;

}  // namespace

std::shared_ptr<Configuration::TrainingConfig> Training::TrainingCfg() const
{
    const auto& state = online::GlobalState();
    // No online state at all counts as being in the menus, so the local settings answer then too.
    const bool inMenus = !state || state->SessionMode() == online::SessionModeEnum::menu;
    // A state that carries no training settings also falls back to the local ones. The result is
    // null when the chosen local configuration, or its training part, is absent.
    if (inMenus || !program::pauseMenu.IsEmpty() || !state->trainingConfig)
        return program::config ? program::config->trainingConfig : nullptr;
    return state->trainingConfig;
}

std::shared_ptr<DifficultySettings> Training::get_difficulty_settings() const
{
    const auto config = main_::get_MetaGameConfig();
    const auto training = TrainingCfg();
    if (!config || config->campaignDifficultyModeArray.is_null()) return nullptr;
    // Missing settings count as 0, which becomes index -1 and is clamped to the first entry; a
    // value of 3 reads index 2.
    const int32_t aiDifficulty = training ? training->aiDifficulty : 0;
    const auto difficulty = utils::try_get_or_clamp_index_at(config->campaignDifficultyModeArray, aiDifficulty - 1);
    return difficulty ? difficulty->settings : nullptr;
}

bool Training::internal_equal_to(const GameMode& other) const
{
    // The cast is valid only for another Training, so the caller must have matched the kinds
    // first. Modes that differ just in isLessonOver or spawnableList compare as equal.
    const auto& that = static_cast<const Training&>(other);
    return stageId == that.stageId && state == that.state && mode == that.mode && quickLoading == that.quickLoading &&
           placementMode == that.placementMode;
}

namespace {

using Spawnable = Training::Spawnable;

// Sizes the table of slot fields in set_spawnable_id and bounds its slot check, so a new slot
// needs this count, that table and the switch in get_spawnable_id changed together.
constexpr int32_t spawnerSlotCount = 6;

// A null entry gets an empty name instead of being dereferenced, so a list with gaps can still be
// ranked.
String spawnable_name(const std::shared_ptr<Spawnable>& spawnable)
{
    return spawnable ? spawnable->Name() : String();
}

// Its position in the ordered labels; names not listed come first.
int32_t label_rank(const Array<String>& labels, const String& name)
{
    for (int32_t i = 0; i < labels.Length(); ++i)
        if (labels[i] == name) return i;
    // -1 sorts before rank 0, which is what puts unlisted names ahead of the listed ones.
    return -1;
}

// Walks nested groups depth first and appends to found. The pointers do not own their objects, so
// the caller must keep the level data alive while it uses them.
void collect_pickup_spawners(const Array<std::shared_ptr<LevelObject>>& objects,
                             std::vector<const LevelObject::PickupSpawner*>& found)
{
    if (objects.is_null()) return;
    for (const auto& object : objects) {
        if (const auto* spawner = dynamic_cast<const LevelObject::PickupSpawner*>(object.get())) found.push_back(spawner);
        if (const auto* group = dynamic_cast<const LevelObject::Group*>(object.get()))
            collect_pickup_spawners(group->childArray, found);
    }
}

// A training spawner index of the level's data that the settings' arrays
// hold; any other is a data error and skipped.
bool spawner_index_fits(const Configuration::TrainingConfig& training, int32_t index)
{
    // Negative means that the pickup has no training spawner or no data, as spawner_index_of
    // returns -1 then. That is an ordinary case, so it is skipped without a data error.
    if (index < 0) return false;
    if (index < training.spawnerLocationArray.Length() && index < training.spawnerFlipXArray.Length()) return true;
    utils::data_error("GameMode+Training", "trainingSpawnerIndex " + utils::to_string(index) +
                                               " is outside the training spawner arrays");
    return false;
}

int32_t spawner_index_of(const AssetRef_s<PickupData>& ref)
{
    auto copy = ref;
    const auto data = copy.get();
    return data ? data->trainingSpawnerIndex : -1;
}

// The active level of the confirmed game, or null when no game or level exists. The level count is
// checked before the active level is asked for; callers then work on the settings alone.
std::shared_ptr<LevelState> top_level()
{
    const auto game = program::confirmed_game_state();
    return game && game->levelStateList.Count() > 0 ? game->get_ActiveLevelState() : nullptr;
}

}  // namespace

// Free training ignores the index, so its next level is the same level again. For lessons the
// clamp repeats the last stage: with 5 stages, index 5 gives stage 4. The end of the lessons
// therefore has to be found by count, as on_next does, and not by an empty reference.
AssetRef_s<LevelData> Training::get_level(int32_t index) const
{
    const auto config = main_::get_MetaGameConfig();
    if (!config) return {};
    if (mode == ModeEnum::free) return config->freeTrainingStage;
    if (config->trainingStageArray.is_null()) return {};
    const auto stage = utils::try_get_or_clamp_index_at(config->trainingStageArray, index);
    return stage ? stage->level : AssetRef_s<LevelData>();
}

String Training::LevelName() const
{
    if (mode == ModeEnum::free) return String("FREE_TRAINING");
    const auto config = main_::get_MetaGameConfig();
    if (!config || config->trainingStageArray.is_null()) return String();
    const auto stage = utils::try_get_or_clamp_index_at(config->trainingStageArray, stageId);
    return stage ? stage->Name() : String();
}

int32_t Training::ScoreForExtraContinue() const
{
    const auto config = main_::get_MetaGameConfig();
    const auto gameplay = config ? config->gameplayConfig.get() : nullptr;
    return gameplay ? gameplay->scoreForExtraContinueTraining : 0;
}

// Free training needs TrainingCfg to return settings here. A lesson without a game state reads as
// off, and on_next clears the lesson switches when a session begins. The three switch methods
// below follow the same split.
bool Training::InvincibleEnemies() const
{
    if (mode == ModeEnum::free) return TrainingCfg()->InvincibleEnemies();
    return game::state && game::state->trainingInvincibleNPC;
}

bool Training::IsDummyAi() const
{
    if (mode == ModeEnum::free) return TrainingCfg()->DummyAi();
    return game::state && game::state->trainingDumyAi;
}

bool Training::get_InfiniteStars() const
{
    if (mode == ModeEnum::free) return TrainingCfg()->infiniteStars;
    return game::state && game::state->trainingInfiniteStars;
}

bool Training::get_InfiniteSpecial() const
{
    if (mode == ModeEnum::free) return TrainingCfg()->infiniteSpecial;
    return game::state && game::state->trainingInfiniteSpecial;
}

// The value is a position in spawnableList, not a lasting identity: what it names can change when
// the list is rebuilt.
int32_t Training::get_spawnable_id(int32_t slot) const
{
    const auto training = TrainingCfg();
    switch (slot) {
    case 0: return training->spawnableIndexA;
    case 1: return training->spawnableIndexB;
    case 2: return training->spawnableIndexC;
    case 3: return training->spawnableIndexD;
    case 4: return training->spawnableIndexE;
    case 5: return training->spawnableIndexF;
    default: return 0;
    }
}

void Training::set_spawnable_id(int32_t slot, int32_t value)
{
    const auto training = TrainingCfg();
    // The order of the fields must match the switch in get_spawnable_id, or a slot would be read
    // from one field and written to another. The write goes to whichever copy TrainingCfg returns
    // at the moment.
    int32_t* const fields[spawnerSlotCount] = {&training->spawnableIndexA, &training->spawnableIndexB,
                                               &training->spawnableIndexC, &training->spawnableIndexD,
                                               &training->spawnableIndexE, &training->spawnableIndexF};
    // The spawner pop-up offers slots 0-5 only; anything else must not stop a tick.
    if (slot < 0 || slot >= spawnerSlotCount) {
        utils::log_write_line("Training", "spawnable slot " + utils::to_string(slot) + " ignored",
                              utils::LogImportanceEnum::error);
        return;
    }
    *fields[slot] = value;
}

std::shared_ptr<Training::Spawnable> Training::get_spawnable(int32_t slot) const
{
    // The list may have become shorter than when the index was stored: index 9 in a list of 4
    // gives entry 3.
    return utils::try_get_or_clamp_index_at(spawnableList, get_spawnable_id(slot));
}

void Training::set_lesson_cleared()
{
    // Set even for a lesson completed earlier, since on_next uses it to decide whether the music
    // must be started afresh.
    isLessonOver = true;
    const auto config = main_::get_MetaGameConfig();
    const int32_t lessons = config && !config->trainingStageArray.is_null() ? config->trainingStageArray.Length() : 0;
    auto& completed = program::saveGame->trainingLessonCompletedArray;
    // Matches the flags to the configured lessons before stageId is used as an index. The array is
    // a reference into the save game, so the new length is part of the next save.
    array::resize(completed, lessons);
    // A flag that is already set skips the write, so clearing a lesson again does not save the
    // game again.
    if (stageId >= 0 && stageId < lessons && !completed[stageId]) {
        completed[stageId] = true;
        program::save_save_game();
    }
    audio::set_music_manager_state("Training_Lesson_Outro", false, true);
}

void Training::save_spawns_and_config()
{
    const auto level = top_level();
    auto& training = *program::config->trainingConfig;
    // Without a running level the stored places stay as they are and only the file is written.
    if (level) {
        for (int32_t i = 0; i < level->pickupList.Count(); ++i) {
            const auto& pickup = level->pickupList[i];
            const int32_t index = spawner_index_of(pickup->pickupDataRef);
            if (!spawner_index_fits(training, index)) continue;
            // The settings hold a flat place whose y is the negated world z: a pickup at x 3, z -2
            // is stored as (3, 2). The height is not kept.
            training.spawnerLocationArray[index] = FixVec2{pickup->position.x, -pickup->position.z};
            training.spawnerFlipXArray[index] = pickup->flipX;
        }
    }
    platform::save_config(box(program::config));
}

void Training::reset_spawns_and_config()
{
    // Replaces the whole object, so the spawner slots and the other training settings return to
    // their defaults along with the places. The reference below must be taken after this, or it
    // would point into the old object.
    program::config->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    auto& training = *program::config->trainingConfig;
    auto levelRef = get_LevelRef();
    const auto data = levelRef.get();
    std::vector<const LevelObject::PickupSpawner*> spawners;
    // data stays in scope to the end of the method and keeps the collected spawner pointers valid.
    if (data && !data->groupArray.is_null())
        for (const auto& group : data->groupArray)
            if (group) collect_pickup_spawners(group->childArray, spawners);
    const auto level = top_level();
    for (const auto* spawner : spawners) {
        const int32_t index = spawner_index_of(spawner->pickupDataRef);
        if (!spawner_index_fits(training, index)) continue;
        // A running level is moved back at once; otherwise just the settings change. Pickups that
        // share the index are all moved.
        if (level)
            for (int32_t i = 0; i < level->pickupList.Count(); ++i) {
                const auto& pickup = level->pickupList[i];
                if (spawner_index_of(pickup->pickupDataRef) != index) continue;
                // The reverse of the conversion in save_spawns_and_config: a spawner y of 2
                // becomes world z -2, at height zero.
                pickup->position = FixVec3{spawner->position.x, Fix(), -spawner->position.y};
                pickup->flipX = spawner->flipX;
            }
        // The spawner's y, as a save reads it back from the pickup (x, -z).
        training.spawnerLocationArray[index] = FixVec2{spawner->position.x, spawner->position.y};
        training.spawnerFlipXArray[index] = spawner->flipX;
    }
    platform::save_config(box(program::config));
}

void Training::reset_music_state_in_game()
{
    audio::set_music_manager_state("Training_Lesson_On", false, true);
}

// Gathers the spawnables from three sources in turn: the configured ones, the weapons of survival
// rewards reached, and the enemies killed in saved survival runs. The result is then put in the
// order of the configured labels. The global configuration must be loaded.
void Training::rebuild_spawnable_list()
{
    spawnableList.Clear();
    const auto config = main_::get_MetaGameConfig();
    const auto survival = main_::get_SurvivalConfig();
    // Paths of the characters already in the list, so that a killed enemy is not offered twice.
    // Weapons are not checked this way.
    std::set<std::string> characterPaths;
    if (!config->freeTrainingSpawnableArray.is_null())
        for (const auto& spawnable : config->freeTrainingSpawnableArray) {
            spawnableList.Add(spawnable);
            if (const auto* character = dynamic_cast<const Spawnable::Character*>(spawnable.get()))
                characterPaths.insert(character->dataRef.Path().str());
        }
    const auto& stats = SurvivalGlobalStats::get_stats();
    // The better of the random and weekly records counts. With a best of 10, a reward for 10
    // levels is offered and one for 11 is not.
    const int32_t best = std::max(stats.maxLevelIdAttainedRandom, stats.maxLevelIdAttainedWeeklyChallenge);
    if (survival && !survival->survivalRewardArray.is_null())
        for (const auto& reward : survival->survivalRewardArray) {
            if (!reward || reward->pickupArray.is_null() || reward->levelToClearCount > best) continue;
            for (const auto& pickup : reward->pickupArray) {
                auto weapon = std::make_shared<Spawnable::Weapon>();
                weapon->dataRef = pickup;
                spawnableList.Add(weapon);
            }
        }
    const auto& runs = program::saveGame->survivalResultArray;
    if (survival && !survival->enemyCategoryArray.is_null() && !runs.is_null())
        for (const auto& run : runs) {
            if (!run || run->killCountArray.is_null()) continue;
            for (const auto& kill : run->killCountArray) {
                const auto category = utils::try_get_or_clamp_index_at(survival->enemyCategoryArray, kill.enemyId.categoryId);
                if (!category || category->enemyArray.is_null()) continue;
                const auto enemy = utils::try_get_or_clamp_index_at(category->enemyArray, kill.enemyId.enemyId);
                if (!enemy) continue;
                const std::string path = enemy->characterDataRef.Path().str();
                // insert reports false for a path already present, which covers both configured
                // characters and enemies killed in several runs.
                if (!characterPaths.insert(path).second) continue;
                auto character = std::make_shared<Spawnable::Character>();
                character->dataRef.set_Path(String(path));
                spawnableList.Add(character);
            }
        }
    if (!config->orderedSpawnableLabelArray.is_null()) {
        std::vector<std::pair<int32_t, std::shared_ptr<Spawnable>>> ranked;
        for (int32_t i = 0; i < spawnableList.Count(); ++i)
            ranked.emplace_back(label_rank(config->orderedSpawnableLabelArray, spawnable_name(spawnableList[i])),
                                spawnableList[i]);
        // The sort must be stable and compare ranks alone, so that equal ranks keep the order in
        // which they were gathered. With labels A, B and a list of B, X, A, the ranks are 1, -1, 0
        // and the result is X, A, B.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        spawnableList.Clear();
        for (auto& [rank, spawnable] : ranked) spawnableList.Add(spawnable);
    }
}

void Training::on_start()
{
    auto& global = program::global_state();
    // Comes first, so that the values given to the players below are not overwritten by the reset.
    global.reset_for_stage_start(false);
    for (auto& player : global.playerArray)
        if (player.innerPlayableIndex > 0) {
            player.continues = 0;
            player.starCount = 1;
            player.score = 0;
        }
    rebuild_spawnable_list();
    // Set before a screen opens, since on_next takes this state as the sign to start the session.
    state = StateEnum::loading;
    // restart sets quickLoading, which replaces the stage start cutscene by the plain loading
    // screen.
    if (quickLoading)
        program::mode_screen_links::get().open_loading();
    else
        program::mode_screen_links::get().open_cutscene(
            Array<AssetRef_s<GuiNodeData>>{main_::get_MetaGameConfig()->globalAssets.get_strict()->stageStartScreenGui});
    reset_music_state_in_game();
}

void Training::on_next()
{
    if (state == StateEnum::loading) {
        state = StateEnum::gameplay;
        program::start_gameplay_session();
        reset_music_state_in_game();
        // The switches live in the game state, so they can be cleared only once the session has
        // started.
        if (const auto game = program::confirmed_game_state()) {
            game->trainingDumyAi = false;
            game->trainingInfiniteSpecial = false;
            game->trainingInfiniteStars = false;
            game->trainingInvincibleNPC = false;
        }
        isLessonOver = false;
        return;
    }
    program::exit_gameplay_session(true);
    // Free training has no following stage, so leaving the session is all there is to do.
    if (mode == ModeEnum::free) return;
    const auto config = main_::get_MetaGameConfig();
    const auto& lessons = config->trainingStageArray;
    const int32_t lessonCount = lessons.is_null() ? 0 : lessons.Length();
    const auto& playables = config->playableCharacterArray;
    // The lesson's playable character, or none (a data error) when the index is not configured.
    auto lesson_character = [&](int32_t lesson) -> std::shared_ptr<MetaGameConfigData::PlayableCharacter> {
        const int32_t index = lessons[lesson] ? lessons[lesson]->playableCharacterIndex : -1;
        if (!playables.is_null() && index >= 0 && index < playables.Length()) return playables[index];
        utils::data_error("GameMode+Training",
                          "playableCharacterIndex " + utils::to_string(index) + " is outside the configuration");
        return nullptr;
    };
    std::shared_ptr<MetaGameConfigData::PlayableCharacter> character;
    // Moves on at least one stage and passes over lessons whose character is still story locked:
    // from stage 2, with stage 3 locked, it reaches stage 4. A missing character or the end of the
    // lessons also stops it, and the two tests below tell these apart.
    do {
        stageId += 1;
        character = stageId < lessonCount ? lesson_character(stageId) : nullptr;
    } while (character && character->IsStoryLocked());
    if (stageId >= lessonCount) return;
    // The stage exists but its character is not configured, so training ends instead of starting
    // the lesson.
    if (!character) {
        on_quit();
        return;
    }
    program::mode_screen_links::get().select_training_entry(stageId + 1);
    // Character index 0 is stored as 1, which passes the test in on_start. It must be set before
    // that call, or the player would enter with the previous lesson's character.
    program::global_state().playerArray[0].innerPlayableIndex = lessons[stageId]->playableCharacterIndex + 1;
    // Still holds the finished lesson's value, because it is cleared only when the next session
    // starts. A cleared lesson left the music in its outro state, so the music is stopped and
    // started again; a lesson left early keeps it running.
    if (isLessonOver) {
        audio::post_event("Training_Music_Off");
        audio::post_event("Training_Music_On");
    }
    on_start();
}

void Training::restart()
{
    quickLoading = true;
    // Must precede the exit, as the places are read from the pickups of the running level. stageId
    // is untouched, so the same level starts again.
    save_spawns_and_config();
    program::exit_gameplay_session(true);
    on_start();
}

void Training::on_quit()
{
    // Saved before the exit for the same reason as in restart.
    save_spawns_and_config();
    program::exit_gameplay_session(true);
}
