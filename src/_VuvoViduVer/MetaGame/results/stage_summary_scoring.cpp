// The stage summary's bookkeeping, all done when the screen is made: the
// players' bonuses and placings, the team total and rank, the best result
// and achievements, experience and packs, the story slot and the save write.
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"
#include "core/exceptions.h"
#include "core/float_math.h"
#include "core/number_text.h"
#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "core/wrapping.h"
#include "gameplay/player_rewards.h"
#include "persistence/asset_cache.h"
#include "platform/audio.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_leaderboards.h"
#include "schema/character_data.h"
#include "schema/main_ranks.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"

#include <algorithm>

namespace program {

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using ModeEnum = Campaign::ModeEnum;
using PlayerResult = StageSummaryScreen::Payload::PlayerResult;

constexpr int32_t playerSlotCount = 4;
// Ranks are indexes from 0 to 4, and rankS is the highest of them.
constexpr int32_t rankCount = 5;
constexpr int32_t rankS = 4;
constexpr int32_t arcadeNewCharacterFactor = 12;

// A session running any other kind of mode throws here instead of being scored with the wrong
// data.
Campaign& current_campaign()
{
    auto* mode = dynamic_cast<Campaign*>(online::GlobalState()->gameMode.get());
    if (!mode) throw InvalidCastException();
    return *mode;
}

MetaGameConfigData& meta_config()
{
    return *main_::get_MetaGameConfig();
}

const GameplayConfigData& gameplay()
{
    return *meta_config().gameplayConfig.get_strict();
}

// The playable character of a player; none for an index outside the configuration.
std::shared_ptr<MetaGameConfigData::PlayableCharacter> playable_of(const PlayerState_s& player)
{
    const auto& playables = meta_config().playableCharacterArray;
    const int32_t index = player.PlayableIndex();
    if (playables.is_null() || index < 0 || index >= playables.Length()) return nullptr;
    return playables[index];
}

// The stages of the tier, the tier clamped into the configuration: a
// client scores the mode its host sent, whatever its indexes.
Array<std::shared_ptr<MetaGameConfigData::Stage>> stages_of_tier(int32_t tierId)
{
    const auto& tiers = meta_config().challengeTierArray;
    const auto tier = tiers.is_null() ? nullptr : utils::try_get_or_clamp_index_at(tiers, tierId);
    return tier ? tier->stageArray : Array<std::shared_ptr<MetaGameConfigData::Stage>>();
}

// The stage, clamped likewise; a configuration without one gives a stage
// of defaults.
const MetaGameConfigData::Stage& stage_of(const Campaign& m)
{
    // The function returns a reference, so the fallback is static in order to outlive the call.
    static const MetaGameConfigData::Stage none;
    const auto stages = stages_of_tier(m.tierId);
    const auto stage = stages.is_null() ? nullptr : utils::try_get_or_clamp_index_at(stages, m.stageId);
    return stage ? *stage : none;
}

int32_t stage_count_of_tier(int32_t tierId)
{
    const auto stages = stages_of_tier(tierId);
    return stages.is_null() ? 0 : stages.Length();
}

// The continues that divide the continue bonus: difficulty 2's in every tier
// but the story's, never below 1.
int32_t continue_divisor(const Campaign& m)
{
    const auto& modes = meta_config().campaignDifficultyModeArray;
    const int32_t d = m.tierId == 0 ? m.difficultyId : 2;
    const auto mode = modes.is_null() ? nullptr : utils::try_get_or_clamp_index_at(modes, d);
    // A missing mode or missing settings falls back to default settings, and the result below is
    // at least 1, so callers can divide by it without a test.
    const DifficultySettings settings = mode && mode->settings ? *mode->settings : DifficultySettings();
    const int32_t c = m.mode == ModeEnum::arcade ? settings.continuesArcade : settings.continues;
    return c < 2 ? 1 : c;
}

// Negative life counts as 0, so it cannot take points away through the life bonus.
int32_t whole_life_points(const PlayerState_s& player)
{
    return std::max(0, player.life.to_int());
}

// The key of a best-result entry: the character's for one player, else the
// player count followed by "p".
String entry_key(int32_t n, const std::shared_ptr<MetaGameConfigData::PlayableCharacter>& soloPlayable)
{
    // A lone player whose character is not in the configuration falls through to "1p".
    if (n == 1 && soloPlayable) return character_key(*soloPlayable);
    return String(utils::to_string(n) + "p");
}

String character_display_name(const std::shared_ptr<MetaGameConfigData::PlayableCharacter>& playable)
{
    if (!playable || playable->characterRef.IsNull()) return String("");
    const auto data = asset_cache::try_get_asset_in_cache<CharacterData>(playable->characterRef.Path());
    return data ? main_::get_string(data->displayName) : String("");
}

// The last arcade stage is measured against thresholds for the whole run, any other stage against
// thresholds scaled from its own S-rank par.
int32_t rank_threshold(const Campaign& m, int32_t rank, bool arcadeLastStage)
{
    if (arcadeLastStage) return meta_config().get_arcade_score_for_rank(rank, m.difficultyId);
    return main_::get_score_for_rank(rank, stage_of(m).get_s_rank_par(m.difficultyId));
}

}  // namespace

// The order of the steps matters. Player totals feed the placings and the team sum; the sum feeds
// the rank, the record and the experience; all experience has to be added before the pack test;
// and the save is written last so that it holds every change. Only the master changes the shared
// menu, the arcade scores and the story slot, while the local save is updated on each machine that
// makes the screen.
void StageSummaryScreen::compute()
{
    Campaign& m = current_campaign();
    MetaGameGlobalState& global = *online::GlobalState();
    SaveGame& save = *saveGame;
    const GameplayConfigData& tuning = gameplay();
    const bool master = online::IsMaster();

    screenTitle = main_::get_string(String(m.tierId == 0 ? "RESULT_TITLE_STAGE" : "RESULT_TITLE_CHALLENGE"));
    if (master) global.set_MenuAndIncMenuId(std::make_shared<MetaGameGlobalState::Menu::StageSummary>());

    const bool isArcade = m.mode == ModeEnum::arcade;
    const bool arcadeLastStage = m.IsArcadeLastStage();
    // An arcade stage before the last gives no time or continue bonus, no team rank and no record;
    // those wait for the end of the run.
    const bool fullBonus = !isArcade || arcadeLastStage;
    isArcadeNotLastStage = !fullBonus;

    const int32_t n = global.PlayerCount();
    // With no players the divisions by n below are skipped and the summary goes on with a sum of
    // 0.
    if (n == 0) utils::data_error("StageSummaryScreen", "no player holds a character: no bonus is shared");

    float timeBonus = 0;
    if (fullBonus && n > 0) {
        const int32_t par = arcadeLastStage ? meta_config().get_arcade_time_par() : stage_of(m).timePar;
        // Time over par gives 0, not a penalty. Both steps round up: with a par of 3600, a time of
        // 3501 and 0.5 points a frame, 99 frames give 49.5, rounded to 50, and three players get
        // 17 each.
        int32_t under = wrapping_sub(par, m.stageTime);
        if (under < 1) under = 0;
        const int32_t t = float_math::truncate_to_int32(float_math::ceil(static_cast<float>(under) * tuning.timeBonusPerFrameUnderPar));
        timeBonus = float_math::ceil(static_cast<float>(t) / static_cast<float>(n));
    }

    // Each playing player's total.
    const int32_t slots = std::min(playerSlotCount, global.playerArray.Length());
    std::shared_ptr<MetaGameConfigData::PlayableCharacter> soloPlayable;
    for (int32_t i = 0; i < slots && n > 0; ++i) {
        PlayerState_s& player = global.playerArray[i];
        if (!player.IsPlaying()) continue;
        const auto playable = playable_of(player);
        // Overwritten by each playing player, so it names the right character only when n is 1;
        // its readers test that first.
        soloPlayable = playable;
        int32_t total = wrapping_add(player.score, float_math::truncate_to_int32(timeBonus));
        // Integer division drops the remainder: 80 life at 10 points is 800, which gives each of
        // three players 266.
        int32_t lifePart = wrapping_mul(whole_life_points(player), tuning.lifeBonus) / n;
        // Shared among the players first, then divided by the continues the difficulty allows: 2
        // continues at 3000 points with two players and a divisor of 3 give 6000 / 2 / 3 = 1000.
        if (fullBonus) lifePart = wrapping_add(lifePart, wrapping_mul(player.continues, tuning.continueBonus) / n / continue_divisor(m));
        if (!player.didTakeDamage) {
            // Unlike the life, continue and star parts, this bonus is not divided by the number of
            // players.
            lifePart = wrapping_add(lifePart, tuning.noDamageBonus);
            if (!check_achievement("no_damage", i)) internal_set_achievement_for_player("no_damage", i);
        }
        total = wrapping_add(total, lifePart);
        const int32_t starPart = wrapping_mul(player.starCount, tuning.starBonus) / n;
        total = wrapping_add(total, starPart);

        // `final` holds the computed amounts. `shown` holds the counts they came from, with -1 in
        // the bonuses and the score.
        auto final = std::make_shared<PlayerResult>();
        auto shown = std::make_shared<PlayerResult>();
        if (playable) final->character = playable->characterRef;
        final->baseScore = shown->baseScore = static_cast<float>(player.score);
        // When the continues were turned into points the final row carries -1; otherwise it keeps
        // the count the player still has.
        final->continues = fullBonus ? -1.0f : static_cast<float>(player.continues);
        final->score = static_cast<float>(total);
        final->timeBonus = timeBonus;
        // This amount also contains the continue and no-damage parts, since lifePart gathered them
        // all.
        final->lifeBonus = static_cast<float>(lifePart);
        final->starBonus = static_cast<float>(starPart);
        shown->life = static_cast<float>(whole_life_points(player));
        shown->continues = static_cast<float>(player.continues);
        shown->stars = static_cast<float>(player.starCount);
        shown->timeBonus = shown->lifeBonus = shown->starBonus = shown->score = -1;
        shown->noDamage = !player.didTakeDamage;
        // The total becomes the score the player carries into the next stage. The gain is worked
        // out first, while player.score still holds the old value, and baseScore was copied above
        // for the same reason.
        if (isArcade && master) {
            final->extraContinuesGained = static_cast<float>(player_rewards::apply_continues_or_stars_gained(player, total));
            player.score = total;
        }
        // Both lists grow together, so one index means the same player in each; it is not the slot
        // number when an earlier slot is not playing.
        payload.playerResultList.Add(final);
        displayedPayload.playerResultList.Add(shown);
    }

    // Placings: ties share a place; a player alone has none.
    const int32_t playing = payload.playerResultList.Count();
    currentPlayerScoreRank = 0;
    for (int32_t k = 0; k < playing; ++k) {
        // The place is one more than the number of higher scores: 900, 700, 700 and 400 give 1, 2,
        // 2 and 4.
        const float own = payload.playerResultList[k]->score;
        int32_t rank = 0;
        if (playing > 1) {
            rank = 1;
            for (int32_t other = 0; other < playing; ++other)
                if (other != k && payload.playerResultList[other]->score > own) ++rank;
        }
        payload.playerResultList[k]->rankAmongPlayers = static_cast<float>(rank);
        // Ends as the worst place given, 4 in a field of four different scores, and stays 0 for a
        // lone player.
        currentPlayerScoreRank = std::max(currentPlayerScoreRank, rank);
    }

    payload.totalTime = static_cast<float>(m.stageTime);
    int32_t sum = 0;
    for (const auto& result : payload.playerResultList) sum = wrapping_add(sum, float_math::truncate_to_int32(result->score));
    float mult = 1.0f;
    // A negative helpId means no help was taken and the sum stays as it is. Otherwise the team sum
    // is scaled and rounded down, so 10001 at 0.5 becomes 5000; the players' own scores are not
    // scaled.
    if (m.helpId >= 0) {
        const auto& helps = tuning.storyHelpArray;
        if (helps.is_null() || m.helpId >= helps.Length())
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        mult = helps[m.helpId].scoreMultiplier;
        sum = float_math::truncate_to_int32(float_math::floor(static_cast<float>(sum) * mult));
    }
    payload.totalScore = static_cast<float>(sum);
    payload.scoreMultiplier = mult;

    if (fullBonus)
        payload.totalRank = arcadeLastStage ? meta_config().get_arcade_rank_for_score(sum, m.difficultyId)
                                            : stage_of(m).get_rank_for_score(sum, m.difficultyId);
    // Taken before any experience is added below, so it is the value from which the gains start.
    payload.previousXp = displayedPayload.previousXp = static_cast<float>(save.accumulatedXp);

    const String key = entry_key(n, soloPlayable);
    const String id = m.get_leaderboard_id();
    // Outside the fullBonus block, so an arcade stage before the last counts as well.
    if (m.difficultyId >= 4) set_achievement_everyone("mania");

    bool newEntry = false;
    if (fullBonus) {
        const auto record = save.get_or_create_stage_results(id);
        // Has to be read before the entry is updated; afterwards the best score would already
        // include this run and no rank would look new.
        const int32_t previousBest = record->get_best_score();
        const auto entry = record->get_or_create_results(key, newEntry);
        // Time and score improve separately, so one entry may combine the time of one run with the
        // score of another.
        if (m.stageTime < entry->time) entry->time = m.stageTime;
        if (sum > entry->score) entry->score = sum;
        // Runs after the entry is updated so that the result just made counts.
        check_achievements(save);
        if (isArcade && m.difficultyId >= 2) set_achievement_everyone("arcade");
        if (isArcade && n == 1 && soloPlayable && !String::IsNullOrEmpty(soloPlayable->campaignAchievement))
            set_achievement_everyone("campaign_" + soloPlayable->campaignAchievement.str());
        const auto& xpByRank = tuning.xpByNewRankArray;
        const auto difficulty = m.get_difficulty_settings();
        const float xpMultiplier = difficulty ? difficulty->xpMultiplier : 1.0f;
        for (int32_t r = 0; r < rankCount; ++r) {
            const int32_t threshold = rank_threshold(m, r, arcadeLastStage);
            // Tested before the new-rank check, so an S rank earns this even if the record already
            // had one.
            if (r == rankS && threshold <= sum) set_achievement_everyone("s_rank");
            // Each rank between the old best and the new sum pays once: with thresholds of 1000,
            // 2000 and 3000, going from 1500 to 3200 pays for the second and third. The old best
            // is the whole record's, not this character's.
            if (!(previousBest < threshold && threshold <= sum)) continue;
            const int32_t base = xpByRank.is_null() ? 0 : utils::try_get_or_clamp_index_at(xpByRank, r);
            int32_t xp = float_math::truncate_to_int32(static_cast<float>(base) * xpMultiplier);
            // An arcade result covers the whole tier, so the reward is multiplied by its stages:
            // 100 at 1.5 is 150, and six stages make it 900.
            if (isArcade) xp = wrapping_mul(xp, stage_count_of_tier(m.tierId));
            save.accumulatedXp = wrapping_add(save.accumulatedXp, xp);
            payload.xpBonusNewRank = wrapping_add(payload.xpBonusNewRank, xp);
            payload.xpBonusNewRankList.Add(r);
        }
        if (can_post_to_leaderboard()) platform::post_score_to_leaderboard(id.str(), sum);
    }

    // Arcade scores carry over between stages, so only the growth over the previous total pays:
    // 50000 after 42000 counts as 8000. This runs for every stage, with or without the full bonus.
    const int32_t scored = isArcade ? std::max(0, wrapping_sub(sum, m.arcadePreviousTotalScore)) : sum;
    const int32_t scoreXp = float_math::truncate_to_int32(static_cast<float>(scored) * tuning.xpPerScorePoint);
    save.accumulatedXp = wrapping_add(save.accumulatedXp, scoreXp);
    payload.xpBonusScore = scoreXp;

    // Stays false when no record was touched, so an arcade run can earn this only at its last
    // stage.
    if (newEntry) {
        int32_t x = tuning.xpBonusForNewCharacterOrMultiplayer;
        if (arcadeLastStage) x = wrapping_mul(x, arcadeNewCharacterFactor);
        save.accumulatedXp = wrapping_add(save.accumulatedXp, x);
        payload.xpBonusNewCharacter = x;
        // A player-count key shows itself ("2P"); a character key such as
        // "bishop" also ends in "p", so the count of players decides.
        payload.xpBonusNewCharacterId = n == 1 && soloPlayable ? character_display_name(soloPlayable)
                                                               : String(utils::to_upper(key.str()));
    }

    const auto& packs = meta_config().unlockablePackArray;
    const int32_t packCount = packs.is_null() ? 0 : packs.Length();
    // Experience is compared, not spent, and the index moves on by one pack at most. If one gain
    // covers two packs, the second waits for a later summary.
    if (save.nextUnlockablePackId >= 0 && save.nextUnlockablePackId < packCount && packs[save.nextUnlockablePackId] &&
        save.accumulatedXp >= packs[save.nextUnlockablePackId]->requiredXp) {
        payload.unlockedPackId = save.nextUnlockablePackId;
        const String& achievement = packs[save.nextUnlockablePackId]->achievementId;
        if (!String::IsNullOrEmpty(achievement)) set_achievement_savegame(achievement.str());
        save.nextUnlockablePackId += 1;
    }

    // The slot points at the stage to play next: in a tier of six, finishing stage 4 stores 5, and
    // finishing stage 5 replaces the slot with a fresh one. An existing slot keeps its other
    // fields while the story goes on.
    if (master && m.mode == ModeEnum::story) {
        auto& slot = save.storySaveSlotArray[m.storySaveSlotId];
        if (m.stageId + 1 < stage_count_of_tier(m.tierId)) {
            if (!slot) slot = std::make_shared<SaveGame::StorySaveSlot>();
            slot->stageId = m.stageId + 1;
        } else {
            slot = std::make_shared<SaveGame::StorySaveSlot>();
        }
    }
    save_save_game();
}

}  // namespace program
