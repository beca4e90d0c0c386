/*
 * Answers progression queries by joining the save record with the configuration, which is fetched
 * anew on each call. Result queries build a text id, scan stageResultList for it and take the best
 * score found, -1 meaning no result. Per-character calls go through playable_info(), which fits
 * the array to the configured count before handing out a reference. A missing configuration counts
 * as zero characters, difficulties and stages.
 */
#include "schema/save_game.h"

#include "core/array_resizing.h"
#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_text.h"
#include "schema/character_data.h"
#include "schema/main_root_content.h"
#include "schema/main_strings.h"
#include "schema/meta_game_config_data.h"

#include <cmath>

namespace program {
// Null until start-up creates the save game.
std::shared_ptr<SaveGame> saveGame;
}  // namespace program

namespace {

constexpr int32_t controllerCount = 5;
constexpr int32_t moveChoiceCount = static_cast<int32_t>(AlternateMoveEnum::count);

int32_t configured_playable_count()
{
    const auto config = main_::get_MetaGameConfig();
    return config ? length_or_zero(config->playableCharacterArray) : 0;
}

int32_t configured_difficulty_count()
{
    const auto config = main_::get_MetaGameConfig();
    return config ? length_or_zero(config->campaignDifficultyModeArray) : 0;
}

// The stages of a configured tier; none for a tier outside the configuration.
Array<std::shared_ptr<MetaGameConfigData::Stage>> tier_stages(int32_t tierId)
{
    // The configuration is tested first because the range check reads through it.
    const auto config = main_::get_MetaGameConfig();
    if (!config || tierId < 0 || tierId >= length_or_zero(config->challengeTierArray)) return {};
    const auto& tier = config->challengeTierArray[tierId];
    return tier ? tier->stageArray : Array<std::shared_ptr<MetaGameConfigData::Stage>>();
}

}  // namespace

SaveGame::SaveGame() : storySaveSlotArray(storySaveSlotCount)
{
    // Each slot gets its own object, so readers find -1, -1 in an empty slot, not a null pointer.
    for (int32_t i = 0; i < storySaveSlotCount; ++i) storySaveSlotArray[i] = std::make_shared<StorySaveSlot>();
}

int32_t SaveGame::StageBestResults::get_best_score() const
{
    // Starting below 0 lets a score of 0 count as a result: entries of 0 and 0 give 0, no entries
    // give -1.
    int32_t best = -1;
    for (int32_t i = 0; i < characterOrMultiplayerResultList.Count(); ++i)
        best = std::max(best, characterOrMultiplayerResultList[i]->score);
    return best;
}

std::shared_ptr<SaveGame::CharacterOrMultiplayerBestResults> SaveGame::StageBestResults::get_results(const String& key)
{
    for (int32_t i = 0; i < characterOrMultiplayerResultList.Count(); ++i) {
        const auto& entry = characterOrMultiplayerResultList[i];
        // Older saves kept capitalised keys: they are stored back lower-cased.
        if (!entry->id.is_null()) entry->id = String(utils::to_lower(entry->id.view_or_empty()));
        // The key must already be lower-case: a stored "Hero" has just become "hero", which
        // matches "hero" but not "Hero".
        if (entry->id == key) return entry;
    }
    return nullptr;
}

std::shared_ptr<SaveGame::CharacterOrMultiplayerBestResults> SaveGame::StageBestResults::get_or_create_results(
    const String& key, bool& created)
{
    auto entry = get_results(key);
    created = entry == nullptr;
    if (created) {
        entry = std::make_shared<CharacterOrMultiplayerBestResults>();
        // The key is stored as given. A capitalised one would be appended again on the next call,
        // since the search lower-cases the entry but not the key.
        entry->id = key;
        characterOrMultiplayerResultList.Add(entry);
    }
    return entry;
}

String SaveGame::challenge_result_id(int32_t tierId, int32_t stageId, int32_t difficultyId)
{
    // Stages are numbered from 1 in the id, and only tier 0 separates difficulties: tier 0, stage
    // 2, difficulty 1 gives "challenge_t0_s3_d1", while tier 2, stage 0 gives "challenge_t2_s1" at
    // any difficulty.
    std::string id = "challenge_t" + utils::to_string(tierId) + "_s" + utils::to_string(stageId + 1);
    if (tierId == 0) id += "_d" + utils::to_string(difficultyId);
    return String(std::move(id));
}

String SaveGame::arcade_result_id(int32_t difficultyId)
{
    return String("arcade_d" + utils::to_string(difficultyId));
}

SaveGame::PlayableCharacterInfo_s& SaveGame::playable_info(int32_t playableId)
{
    const int32_t count = configured_playable_count();
    // Resizes only when the lengths differ, so a returned reference holds until the configured
    // count changes.
    if (length_or_zero(playableInfoByPlayableId) != count) array::resize(playableInfoByPlayableId, count);
    return playableInfoByPlayableId[playableId];
}

Array<bool>& SaveGame::move_choices(int32_t controllerId, int32_t playableId)
{
    // The arrays are sized from the outside in, because info and choices are references into
    // elements that a later resize of their own array could move.
    auto& info = playable_info(playableId);
    if (length_or_zero(info.altMoveConfigByController) != controllerCount)
        array::resize(info.altMoveConfigByController, controllerCount);
    auto& choices = info.altMoveConfigByController[controllerId].altMoveByMoveId;
    if (length_or_zero(choices) != moveChoiceCount) array::resize(choices, moveChoiceCount);
    return choices;
}

int32_t SaveGame::get_alternative_moves_progression(int32_t playableId)
{
    // Even this read may resize the array, which is why the method is not const.
    return playable_info(playableId).alternativeMovesProgression;
}

void SaveGame::set_alternative_moves_progression(int32_t playableId, int32_t value)
{
    playable_info(playableId).alternativeMovesProgression = value;
}

void SaveGame::increase_seconds_played(int32_t playableId)
{
    // Checked here because playable_info() would index the array with the bad value.
    if (playableId < 0 || playableId >= configured_playable_count()) return;
    playable_info(playableId).secondsPlayed += 1u;
}

bool SaveGame::get_alternative_move_selection(int32_t controllerId, int32_t playableId, AlternateMoveEnum move)
{
    return move_choices(controllerId, playableId)[static_cast<int32_t>(move)];
}

void SaveGame::set_alternative_move_selection(int32_t controllerId, int32_t playableId, AlternateMoveEnum move,
                                              bool value)
{
    move_choices(controllerId, playableId)[static_cast<int32_t>(move)] = value;
}

int32_t SaveGame::get_most_played_character_index()
{
    const int32_t count = configured_playable_count();
    // Returns before playable_info(0), which needs at least one element.
    if (count == 0) return 0;
    // Called only for its sizing, as the loop indexes the array directly.
    playable_info(0);
    int32_t most = 0;
    // The strict comparison keeps the lower index on a tie: 5, 9 and 9 seconds give index 1.
    for (int32_t i = 1; i < count; ++i)
        if (playableInfoByPlayableId[i].secondsPlayed > playableInfoByPlayableId[most].secondsPlayed) most = i;
    return most;
}

String SaveGame::get_most_played_character_localized_name()
{
    const int32_t index = get_most_played_character_index();
    const auto config = main_::get_MetaGameConfig();
    // The index is 0 even when no character is configured, so it is tested before use.
    if (!config || index >= length_or_zero(config->playableCharacterArray)) return String("");
    const auto& playable = config->playableCharacterArray[index];
    const std::shared_ptr<CharacterData> character = playable ? playable->characterRef.get() : nullptr;
    return character ? main_::get_string(character->displayName) : String("");
}

std::shared_ptr<SaveGame::StageBestResults> SaveGame::find_stage_results(const String& id) const
{
    for (int32_t i = 0; i < stageResultList.Count(); ++i)
        if (stageResultList[i]->leaderboardId == id) return stageResultList[i];
    return nullptr;
}

int32_t SaveGame::get_challenge_best_score(int32_t tierId, int32_t difficultyId, int32_t stageId) const
{
    // challenge_result_id() takes the stage before the difficulty, the reverse of this method.
    // Both are int32_t, so the compiler won't catch a swap.
    const auto results = find_stage_results(challenge_result_id(tierId, stageId, difficultyId));
    return results ? results->get_best_score() : -1;
}

bool SaveGame::is_stage_unlocked_in_stage_select(int32_t difficultyId, int32_t stageId) const
{
    if (stageId == 0) return true;
    // A result on the previous stage at this or a higher difficulty id opens the stage: with three
    // difficulties, stage 2 at difficulty 1 needs stage 1 at difficulty 1 or 2.
    for (int32_t d = difficultyId; d < configured_difficulty_count(); ++d)
        if (get_challenge_best_score(0, d, stageId - 1) >= 0) return true;
    return false;
}

bool SaveGame::cleared_all_stages(int32_t tierId, int32_t difficultyId) const
{
    const int32_t count = length_or_zero(tier_stages(tierId));
    // A tier without stages skips the loop and counts as cleared.
    for (int32_t s = 0; s < count; ++s)
        if (get_challenge_best_score(tierId, difficultyId, s) < 0) return false;
    return true;
}

bool SaveGame::cleared_campaign(int32_t difficultyId) const
{
    // Either route is enough at the same difficulty: a result on each tier 0 stage, or a record
    // under the arcade id.
    return cleared_all_stages(0, difficultyId) || contains_result(arcade_result_id(difficultyId));
}

int32_t SaveGame::get_arcade_rank(int32_t difficultyId)
{
    const int32_t best = get_or_create_stage_results(arcade_result_id(difficultyId))->get_best_score();
    // Without a score the rank is -1, distinct from the 0 returned when there is no configuration.
    if (best < 0) return -1;
    const auto config = main_::get_MetaGameConfig();
    return config ? config->get_arcade_rank_for_score(best, difficultyId) : 0;
}

int32_t SaveGame::get_average_rank(int32_t tierId, int32_t difficultyId) const
{
    const auto stages = tier_stages(tierId);
    const int32_t count = length_or_zero(stages);
    // A tier without stages has no average to speak of.
    if (count == 0) return 0;
    float sum = 0;
    for (int32_t s = 0; s < count; ++s) {
        const int32_t best = get_challenge_best_score(tierId, difficultyId, s);
        // A stage without a result adds nothing but still counts in the divisor: ranks 4 and 3
        // plus one unplayed stage give 7 / 3, floored to 2.
        if (best >= 0 && stages[s]) sum += static_cast<float>(stages[s]->get_rank_for_score(best, difficultyId));
    }
    return static_cast<int32_t>(std::floor(sum / static_cast<float>(count)));
}

bool SaveGame::contains_result(const String& id) const
{
    return find_stage_results(id) != nullptr;
}

std::shared_ptr<SaveGame::StageBestResults> SaveGame::get_or_create_stage_results(const String& id)
{
    if (auto found = find_stage_results(id)) return found;
    auto created = std::make_shared<StageBestResults>();
    created->leaderboardId = id;
    // The list and the caller share the record, so results added through the returned pointer land
    // in the save.
    stageResultList.Add(created);
    return created;
}

bool SaveGame::is_lesson_completed(int32_t lesson) const
{
    // A lesson past the end of the saved array reads as not completed.
    if (trainingLessonCompletedArray.is_null() || lesson < 0 || lesson >= trainingLessonCompletedArray.Length())
        return false;
    return trainingLessonCompletedArray[lesson];
}
