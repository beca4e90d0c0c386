/*
 * Decides whether unlock conditions hold and words the reason when they do not. Both evaluate and
 * get_locked_reason find the concrete kind through a chain of dynamic_casts, then read the save
 * game, survival statistics, settings or running campaign mode. Sources that are absent make a
 * check answer false, so the entry stays locked. A new condition kind needs a branch in
 * internal_evaluate, and one in get_locked_reason if it should show a text.
 */
#include "_VuvoViduVer/MetaGame/modes/game_condition_evaluation.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "core/number_text.h"
#include "core/utils_text.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"

#include <algorithm>
#include <map>

namespace game_condition_extensions {

namespace {

// Zero-based, like the stageId it is compared with: 11 is the twelfth stage.
constexpr int32_t lastStoryStageId = 11;

// Null when there is no global state, no mode, or a mode of another type. The global state owns
// the object, so the pointer is for immediate use and not for keeping.
const GameMode::ChallengeOrCampaign* current_campaign_mode()
{
    const auto& state = online::GlobalState();
    return state ? dynamic_cast<const GameMode::ChallengeOrCampaign*>(state->gameMode.get()) : nullptr;
}

// "challenge_t0_s<stage + 1>_", built once per stage.
const std::string& story_stage_prefix(int32_t stageId)
{
    // Map nodes do not move when others are added, so the returned references stay valid.
    static std::map<int32_t, std::string> idByStageId;
    auto [entry, added] = idByStageId.try_emplace(stageId);
    // Stage 0 gives "challenge_t0_s1_". The closing underscore matters: without it stage 0 would
    // also match the ids of stages 9 to 11, which start with "challenge_t0_s10", "s11" and "s12".
    if (added) entry->second = "challenge_t0_s" + utils::to_string(stageId + 1) + "_";
    return entry->second;
}

// One matching leaderboard entry with at least one character or multiplayer result is enough. An
// entry whose result list is empty does not count, and the search goes on.
bool story_stage_finished(const GameCondition::StoryStageFinished& condition)
{
    const auto& save = program::saveGame;
    if (!save) return false;
    const std::string& prefix = story_stage_prefix(condition.stageId);
    for (int32_t i = 0; i < save->stageResultList.Count(); ++i) {
        const auto& results = save->stageResultList[i];
        if (utils::starts_with(results->leaderboardId.view_or_empty(), prefix) &&
            results->characterOrMultiplayerResultList.Count() > 0)
            return true;
    }
    return false;
}

// True for a slot that is empty or whose stageId is still negative. A slot id outside the array
// answers false, not "new".
bool is_new_game(const GameMode::ChallengeOrCampaign& mode)
{
    const auto& save = program::saveGame;
    if (!save || save->storySaveSlotArray.is_null()) return false;
    if (mode.storySaveSlotId < 0 || mode.storySaveSlotId >= save->storySaveSlotArray.Length()) return false;
    const auto& slot = save->storySaveSlotArray[mode.storySaveSlotId];
    return !slot || slot->stageId < 0;
}

// True only when the pad has a configuration and its legacy option is off; a missing configuration
// does not count as off.
bool legacy_mode_off(int32_t controller)
{
    const auto& config = program::config;
    if (!config || config->gamePadConfigArray.is_null()) return false;
    if (controller < 0 || controller >= config->gamePadConfigArray.Length()) return false;
    const auto& pad = config->gamePadConfigArray[controller];
    return pad && !pad->ctrlOptionLegacyMode;
}

// The random and weekly modes share one record: levels 12 and 15 give 15, so either mode can earn
// a reward.
int32_t best_survival_level()
{
    const auto& stats = SurvivalGlobalStats::get_stats();
    return std::max(stats.maxLevelIdAttainedRandom, stats.maxLevelIdAttainedWeeklyChallenge);
}

std::shared_ptr<SurvivalReward> configured_reward(const String& rewardId)
{
    const auto config = main_::get_SurvivalConfig();
    return config ? config->get_reward(rewardId) : nullptr;
}

// Zero when no difficulties are configured, which get_locked_reason relies on when it compares
// against the last id.
int32_t campaign_difficulty_count()
{
    const auto config = main_::get_MetaGameConfig();
    return config && !config->campaignDifficultyModeArray.is_null() ? config->campaignDifficultyModeArray.Length() : 0;
}

bool internal_evaluate(const GameCondition& condition)
{
    using C = GameCondition;
    const auto& save = program::saveGame;
    if (const auto* c = dynamic_cast<const C::StoryStageFinished*>(&condition)) return story_stage_finished(*c);
    if (const auto* c = dynamic_cast<const C::CampaignAllStagesFinished*>(&condition))
        return save && save->cleared_campaign(c->difficultyId);
    if (const auto* c = dynamic_cast<const C::AllStagesAverageMinimumRank*>(&condition))
        return save && save->get_average_rank(c->tierId, 0) >= c->minimumRank;
    if (const auto* c = dynamic_cast<const C::Constant*>(&condition)) return c->value;
    if (const auto* c = dynamic_cast<const C::PreviousStageCompleted*>(&condition)) {
        const auto* mode = current_campaign_mode();
        // The condition names only the stage; the difficulty comes from the running campaign, so
        // the same condition can differ between difficulties and is false outside a campaign.
        return mode && save && save->is_stage_unlocked_in_stage_select(mode->difficultyId, c->stageId);
    }
    if (dynamic_cast<const C::IsNewGame*>(&condition)) {
        const auto* mode = current_campaign_mode();
        return mode && is_new_game(*mode);
    }
    if (const auto* c = dynamic_cast<const C::LegacyModeOff*>(&condition)) return legacy_mode_off(c->controller);
    if (const auto* c = dynamic_cast<const C::SurvivalReward*>(&condition)) {
        const auto reward = configured_reward(c->rewardId);
        // Reaching the level exactly is enough: a reward at 10 opens with a best level of 10. An
        // unknown reward id stays locked.
        return reward && best_survival_level() >= reward->levelToClearCount;
    }
    // A kind without a branch above counts as not met.
    return false;
}

}  // namespace

bool evaluate(const std::shared_ptr<GameCondition>& condition)
{
    return !condition || internal_evaluate(*condition);
}

// Only words the reason and does not test the condition, so call it after evaluate has returned
// false.
String get_locked_reason(const GameCondition& condition)
{
    using C = GameCondition;
    // Stage ids are shown one higher: stageId 4 puts 5 into COND_STAGE, while the last stage uses
    // COND_STORY and no number.
    if (const auto* c = dynamic_cast<const C::StoryStageFinished*>(&condition))
        return c->stageId == lastStoryStageId ? main_::get_string(String("COND_STORY"))
                                               : main_::get_string(String("COND_STAGE"), c->stageId + 1);
    if (const auto* c = dynamic_cast<const C::CampaignAllStagesFinished*>(&condition))
        return main_::get_string(String("COND_DIFFICULTY"), main_::get_difficuly_name(c->difficultyId).str());
    if (const auto* c = dynamic_cast<const C::AllStagesAverageMinimumRank*>(&condition))
        return main_::get_string(String("COND_SCORE"), main_::get_rank_name(c->minimumRank).str(),
                                 utils::to_string(c->tierId));
    if (const auto* c = dynamic_cast<const C::Constant*>(&condition)) return c->lockedReason;
    if (const auto* c = dynamic_cast<const C::PreviousStageCompleted*>(&condition)) {
        const auto* mode = current_campaign_mode();
        if (!mode) return {};
        // The highest difficulty has its own text. With four configured, ids 0 to 2 take the first
        // key and 3 the second; with none, the limit is -1 and id 0 already takes the second.
        const char* key =
            mode->difficultyId < campaign_difficulty_count() - 1 ? "COND_STAGE_DIFFICULTY" : "COND_STAGE_MANIA";
        return main_::get_string(String(key), utils::to_string(c->stageId),
                                 main_::get_difficuly_name(mode->difficultyId).str());
    }
    if (const auto* c = dynamic_cast<const C::SurvivalReward*>(&condition)) {
        const auto reward = configured_reward(c->rewardId);
        return reward ? main_::get_string(String("COND_SURVIVAL"), reward->levelToClearCount) : String();
    }
    // IsNewGame and LegacyModeOff end here, as they have no text of their own.
    return {};
}

}  // namespace game_condition_extensions
