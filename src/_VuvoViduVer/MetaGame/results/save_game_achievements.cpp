/*
 * Derives achievements from progress already stored, so it can be run again after any change to
 * the save. It reads the configuration for the characters, stages and difficulties, probes the
 * save's records against them, and hands each earned name to set_achievement_savegame, which drops
 * repeats. The survival part comes last and reads the global survival statistics instead of the
 * save passed in.
 */
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"

#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "core/utils_text.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"

#include <algorithm>

namespace program {

namespace {

constexpr int32_t rankS = 4;
// Difficulties 0 and 1 are not probed, so an S rank reached there does not count.
constexpr int32_t firstSRankDifficulty = 2;

// Each stage needs a score above 0 under this key on at least one difficulty, so the stages may be
// finished on different difficulties. The first stage without one ends the search.
bool finished_campaign_with(SaveGame& save, const String& key, int32_t stageCount, int32_t difficultyCount)
{
    for (int32_t s = 0; s < stageCount; ++s) {
        bool finished = false;
        for (int32_t d = 0; d < difficultyCount && !finished; ++d) {
            const auto entry = save.get_or_create_stage_results(SaveGame::challenge_result_id(0, s, d))->get_results(key);
            finished = entry && entry->score > 0;
        }
        if (!finished) return false;
    }
    return true;
}

bool s_rank_on_every_stage(SaveGame& save, const Array<std::shared_ptr<MetaGameConfigData::Stage>>& stages,
                           int32_t difficultyCount)
{
    for (int32_t s = 0; s < length_or_zero(stages); ++s) {
        bool sRank = false;
        for (int32_t d = firstSRankDifficulty; d < difficultyCount && !sRank; ++d) {
            // No character key is passed here, so the S ranks of different stages may come from
            // different entries.
            const int32_t best = save.get_or_create_stage_results(SaveGame::challenge_result_id(0, s, d))->get_best_score();
            sRank = stages[s] && stages[s]->get_rank_for_score(best, d) == rankS;
        }
        if (!sRank) return false;
    }
    return true;
}

// A move the character does not have is passed over. Reaching the points exactly is enough: a move
// asking for 300 is unlocked at a progression of 300.
bool has_every_alternate_move(SaveGame& save, const MetaGameConfigData::PlayableCharacter& playable, int32_t playableId)
{
    for (int32_t move = 1; move <= 5; ++move) {
        const auto alternate = playable.get_alternate_move(static_cast<AlternateMoveEnum>(move));
        if (alternate && alternate->pointsToUnlock > save.get_alternative_moves_progression(playableId)) return false;
    }
    return true;
}

}  // namespace

// A path ending in "/Bishop" gives "bishop"; a path without a slash is used whole. Best results
// are stored under this key, so changing how it is made would orphan the entries already saved.
String character_key(const MetaGameConfigData::PlayableCharacter& playable)
{
    const std::string_view path = playable.characterRef.Path().view_or_empty();
    const size_t slash = path.rfind('/');
    return String(utils::to_lower(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
}

void check_achievements(SaveGame& save)
{
    const auto config = main_::get_MetaGameConfig();
    if (!config) return;
    const auto& playables = config->playableCharacterArray;
    // The story stages are those of tier 0; without that tier an empty array stands in, so the
    // loops need no null test.
    const auto stages = length_or_zero(config->challengeTierArray) > 0 && config->challengeTierArray[0]
                            ? config->challengeTierArray[0]->stageArray
                            : Array<std::shared_ptr<MetaGameConfigData::Stage>>();
    const int32_t difficultyCount = length_or_zero(config->campaignDifficultyModeArray);

    for (int32_t i = 0; i < length_or_zero(playables); ++i) {
        const auto& playable = playables[i];
        if (!playable) continue;
        if (finished_campaign_with(save, character_key(*playable), length_or_zero(stages), difficultyCount) &&
            !String::IsNullOrEmpty(playable->campaignAchievement))
            set_achievement_savegame("campaign_" + playable->campaignAchievement.str());
    }

    if (s_rank_on_every_stage(save, stages, difficultyCount)) set_achievement_savegame("s_rank_all");

    // One character short of a move is enough to withhold the achievement for all of them.
    bool everyCharacter = true;
    for (int32_t i = 0; i < length_or_zero(playables); ++i) {
        if (playables[i] && has_every_alternate_move(save, *playables[i], i))
            set_achievement_savegame("alt_moves_one_chr");
        else
            everyCharacter = false;
    }
    if (everyCharacter) set_achievement_savegame("alt_moves_all");

    const auto survival = main_::get_SurvivalConfig();
    if (!survival || survival->survivalRewardArray.is_null()) return;
    const auto& stats = SurvivalGlobalStats::get_stats();
    // The better of the two survival kinds counts: with level 12 in random runs and 20 in the
    // weekly challenge, a reward asking for 15 is granted.
    const int32_t best = std::max(stats.maxLevelIdAttainedRandom, stats.maxLevelIdAttainedWeeklyChallenge);
    for (const auto& reward : survival->survivalRewardArray)
        if (reward && reward->levelToClearCount <= best &&
            !utils::is_null_or_whitespace(reward->achievementId.view_or_empty()))
            set_achievement_savegame(reward->achievementId.str());
}

}  // namespace program
