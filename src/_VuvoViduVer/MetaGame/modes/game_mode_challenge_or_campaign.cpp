/*
 * Answers questions about a stage-based run from the loaded configuration: the level played now
 * and next, the difficulty in force, the score for an extra continue, the music. The lookups start
 * from tierId, stageId and levelId and walk tier, stage and level, reading the configuration again
 * on each call and changing nothing in the run. For the current level and the difficulty, tier and
 * stage are clamped into their arrays, while a levelId outside its stage finds no level. With a
 * negative difficultyId the difficulty comes from a recursive search through the current level's
 * groups.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "core/utils_collections.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

namespace {

using ChallengeOrCampaign = GameMode::ChallengeOrCampaign;

// Declared ahead because it and find_in_group call each other.
const LevelObject::ChallengeDirector* find_challenge_director(const Array<std::shared_ptr<LevelObject>>& objects);

const LevelObject::ChallengeDirector* find_in_group(const LevelObject::Group& group)
{
    return group.childArray.is_null() ? nullptr : find_challenge_director(group.childArray);
}

// Searches depth first in array order, so a director inside a group wins over one that comes after
// that group. Null entries match neither cast and are passed over. The result points into the
// level's objects and must not outlive them.
const LevelObject::ChallengeDirector* find_challenge_director(const Array<std::shared_ptr<LevelObject>>& objects)
{
    for (const auto& object : objects) {
        if (const auto* director = dynamic_cast<const LevelObject::ChallengeDirector*>(object.get())) return director;
        if (const auto* group = dynamic_cast<const LevelObject::Group*>(object.get()))
            if (const auto* found = find_in_group(*group)) return found;
    }
    return nullptr;
}

// The stages of the tier at tierId clamped into the tiers; none without tiers.
Array<std::shared_ptr<MetaGameConfigData::Stage>> current_stage_array(const ChallengeOrCampaign& mode)
{
    const auto config = main_::get_MetaGameConfig();
    if (!config || config->challengeTierArray.is_null()) return {};
    const auto tier = utils::try_get_or_clamp_index_at(config->challengeTierArray, mode.tierId);
    return tier ? tier->stageArray : Array<std::shared_ptr<MetaGameConfigData::Stage>>();
}

}  // namespace

// Story runs take the same path as challenges, so a story stage shares its id with a tier 0
// challenge of the same stage and difficulty.
String ChallengeOrCampaign::get_leaderboard_id(ModeEnum mode, int32_t tierId, int32_t stageId, int32_t difficultyId)
{
    if (mode == ModeEnum::arcade) return tierId == 0 ? SaveGame::arcade_result_id(difficultyId) : String("arcade");
    return SaveGame::challenge_result_id(tierId, stageId, difficultyId);
}

// Can return null, for instance without a configuration, so callers need a fallback of their own.
std::shared_ptr<DifficultySettings> ChallengeOrCampaign::get_difficulty_settings() const
{
    const auto config = main_::get_MetaGameConfig();
    if (!config) return nullptr;
    if (difficultyId >= 0) {
        const auto difficulty = config->campaignDifficultyModeArray.is_null()
                                    ? nullptr
                                    : utils::try_get_or_clamp_index_at(config->campaignDifficultyModeArray, difficultyId);
        return difficulty ? difficulty->settings : nullptr;
    }
    const auto stages = current_stage_array(*this);
    const auto stage = stages.is_null() ? nullptr : utils::try_get_or_clamp_index_at(stages, stageId);
    // Unlike stageId, levelId is not clamped: outside the stage the search is skipped and the
    // default difficulty applies.
    if (stage && !stage->levelRefArray.is_null() && levelId >= 0 && levelId < stage->levelRefArray.Length()) {
        const auto level = stage->levelRefArray[levelId].get();
        if (level && !level->groupArray.is_null())
            for (const auto& group : level->groupArray)
                if (const auto* director = group ? find_in_group(*group) : nullptr)
                    if (director->overrideDifficultySettings) return director->overrideDifficultySettings;
    }
    return config->defaultChallengeDifficulty;
}

int32_t ChallengeOrCampaign::ScoreForExtraContinue() const
{
    const auto settings = get_difficulty_settings();
    if (!settings) return 0;
    return mode == ModeEnum::arcade ? settings->scoreForExtraContinueArcade : settings->scoreForExtraContinue;
}

bool ChallengeOrCampaign::internal_equal_to(const GameMode& other) const
{
    // The cast is unchecked, so other must already be known to be of this kind. The comparison
    // covers each registered field; one added to the record but not here would let differing runs
    // compare equal.
    const auto& that = static_cast<const ChallengeOrCampaign&>(other);
    return tierId == that.tierId && stageId == that.stageId && levelId == that.levelId &&
           difficultyId == that.difficultyId && mode == that.mode && state == that.state && helpId == that.helpId &&
           storySaveSlotId == that.storySaveSlotId && storyAskedChangePlayers == that.storyAskedChangePlayers &&
           arcadePreviousTotalScore == that.arcadePreviousTotalScore && stageTime == that.stageTime;
}

AssetRef_s<LevelData> ChallengeOrCampaign::get_LevelRef() const
{
    const auto stages = current_stage_array(*this);
    const auto stage = stages.is_null() ? nullptr : utils::try_get_or_clamp_index_at(stages, stageId);
    if (!stage || stage->levelRefArray.is_null() || levelId < 0 || levelId >= stage->levelRefArray.Length()) return {};
    return stage->levelRefArray[levelId];
}

AssetRef_s<LevelData> ChallengeOrCampaign::get_NextLevelRef() const
{
    const auto stages = current_stage_array(*this);
    if (stages.is_null() || stages.Length() == 0) return {};
    const auto stage = utils::try_get_or_clamp_index_at(stages, stageId);
    const int32_t levelCount = stage && !stage->levelRefArray.is_null() ? stage->levelRefArray.Length() : 0;
    // In arcade the next stage follows only the stage's last level: with 3 levels, levelId 1 leads
    // to level 2 of the same stage and levelId 2 to level 0 of the next. A challenge stays in its
    // stage.
    const bool nextStage = mode == ModeEnum::story || (mode == ModeEnum::arcade && levelId == levelCount - 1);
    auto chosen = stage;
    int32_t chosenLevel = levelId + 1;
    if (nextStage && stageId < stages.Length() - 1) {
        chosen = stageId + 1 >= 0 ? stages[stageId + 1] : nullptr;
        chosenLevel = 0;
    }
    // After the last level of the last stage chosenLevel equals the level count, so the empty
    // reference says that nothing follows.
    if (!chosen || chosen->levelRefArray.is_null() || chosenLevel < 0 || chosenLevel >= chosen->levelRefArray.Length())
        return {};
    return chosen->levelRefArray[chosenLevel];
}

bool ChallengeOrCampaign::IsArcadeLastStage() const
{
    if (mode != ModeEnum::arcade) return false;
    const auto config = main_::get_MetaGameConfig();
    // A tier outside the configuration has no last stage to be on.
    if (!config || config->challengeTierArray.is_null() || tierId < 0 || tierId >= config->challengeTierArray.Length())
        return false;
    const auto& tier = config->challengeTierArray[tierId];
    return tier && !tier->stageArray.is_null() && stageId + 1 == tier->stageArray.Length();
}

void ChallengeOrCampaign::set_music_states(bool isMap) const
{
    const auto config = main_::get_MetaGameConfig();
    // The demo ignores isMap and maps its tier to a tier 0 stage: tierId 0, 1 and 2 give stages 0,
    // 5 and 2, which become "Level_01", "Level_06" and "Level_03".
    if (config && config->demoMode)
        program::set_music_states(0, tierId == 0 ? 0 : tierId == 1 ? 5 : 2, 0, false);
    else
        program::set_music_states(tierId, stageId, levelId, isMap);
}
