/*
 * Turns a finished survival run into changes of the save game and hands back what the result
 * screen shows of them. `record_run` is the only entry that writes; it shares out points, finds
 * new enemies, builds the record, appends it to the history, checks achievements and saves. The
 * order matters: known enemies and the old best level are read before the append, the new best
 * level after it. A custom run still gets a record for display but skips the points, history,
 * achievements, rewards and leaderboard.
 */
#include "_VuvoViduVer/MetaGame/results/survival_result_recording.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/program_save_game.h"
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/utils_text.h"
#include "gameplay/survival/survival_config_queries.h"
#include "platform/store_leaderboards.h"
#include "schema/main_root_content.h"
#include "schema/player_state.h"
#include "schema/run_kill_counts.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

namespace program::survival_result_recording {

namespace {

using PlayableCharacter = MetaGameConfigData::PlayableCharacter;
// This order is also the order in which unlocked moves are announced and selected moves are stored
// in the record.
constexpr AlternateMoveEnum moves[] = {AlternateMoveEnum::blitz, AlternateMoveEnum::neutralSpecial,
                                       AlternateMoveEnum::forwardSpecial, AlternateMoveEnum::airSpecial,
                                       AlternateMoveEnum::starMove};

bool move_selected(const PlayerState_s& player, AlternateMoveEnum move)
{
    switch (move) {
    case AlternateMoveEnum::blitz: return player.alternativeBlitz;
    case AlternateMoveEnum::neutralSpecial: return player.alternativeNeutralSpecial;
    case AlternateMoveEnum::forwardSpecial: return player.alternativeForwardSpecial;
    case AlternateMoveEnum::airSpecial: return player.alternativeAirSpecial;
    case AlternateMoveEnum::starMove: return player.alternativeStarMove;
    default: return false;
    }
}

// Minutes from 2020-01-01 00:00 to a local date and time.
int32_t minutes_since_2020(const utils::LocalDateTime& now)
{
    using namespace std::chrono;
    // Only calendar dates are subtracted, with no time zone or clock change involved, so a day is
    // always 1440 minutes: 2020-01-02 01:30 gives 1440 + 60 + 30 = 1530.
    const sys_days day{year{now.year} / month{static_cast<unsigned>(now.month)} / static_cast<unsigned>(now.day)};
    const int64_t days = (day - sys_days{year{2020} / 1 / 1}).count();
    const int64_t minutes = days * 1440 + int64_t{now.hour} * 60 + now.minute;
    return static_cast<int32_t>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
}

// The characters played, in slot order, each once.
std::vector<int32_t> characters_played(const Array<PlayerState_s>& players)
{
    // A vector with a search keeps slot order, which a set would sort away: slots playing 3, 1, 3
    // give 3, 1.
    std::vector<int32_t> ids;
    for (int32_t i = 0; !players.is_null() && i < players.Length(); ++i) {
        if (!players[i].IsPlaying()) continue;
        const int32_t id = players[i].PlayableIndex();
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// Gives every distinct character the same share and notes in the payload what changed. Two players
// on one character count once, both in the division and in the gain.
void share_points(const GameMode::Survival& m, const SurvivalConfigData* config, const Array<PlayerState_s>& players,
                  SurvivalResultPayload& payload)
{
    int32_t step = config ? config->progressionIncreaseStep : 1;
    if (step < 1) {
        utils::data_error("SurvivalConfigData", "progressionIncreaseStep " + std::to_string(step) + " is taken as 1");
        step = 1;
    }
    const std::vector<int32_t> chars = characters_played(players);
    const int32_t share = share_of(points_for_levels(m.levelId, step), static_cast<int32_t>(chars.size()));
    for (int32_t p : chars) {
        const int32_t previous = saveGame->get_alternative_moves_progression(p);
        // The payload keeps the total before the run here and only the gain in
        // `progressionByPlayableCharacterId`; the result screen adds the two to animate its bar.
        payload.previousProgressionByPlayableCharacterId[p] = previous;
        // The sum is made in 64 bits and capped, so a character near the limit stays at INT32_MAX
        // instead of wrapping to a negative total.
        const auto progressed = static_cast<int32_t>(std::min<int64_t>(int64_t{previous} + share, INT32_MAX));
        saveGame->set_alternative_moves_progression(p, progressed);
        payload.progressionByPlayableCharacterId[p] = share;
        // An id past the playable characters keeps the points saved above but has no moves to
        // check.
        const auto character = p < character_selection::playable_count() ? character_selection::playable_at(p) : nullptr;
        if (!character) continue;
        std::vector<AlternateMoveEnum> unlocked = moves_unlocked(*character, previous, progressed);
        // Characters without an unlock get no entry, so an entry that exists holds at least one
        // move.
        if (!unlocked.empty()) payload.unlockedAlternateMoveListByPlayableCharacterId[p] = std::move(unlocked);
    }
}

// Collects the data paths that don't count as new: enemies killed in the runs of the history and
// characters offered in free training. It must run before the current run is appended, or that
// run's own kills would be known already. Without a configuration the saved ids can't be turned
// into paths, and the history is left out.
std::set<std::string> enemies_known(const SurvivalConfigData* config)
{
    std::set<std::string> known;
    const auto& runs = saveGame->survivalResultArray;
    for (int32_t r = 0; config && !runs.is_null() && r < runs.Length(); ++r) {
        const auto& kills = runs[r] ? runs[r]->killCountArray : Array<SurvivalResultKillCount_s>();
        for (int32_t k = 0; !kills.is_null() && k < kills.Length(); ++k)
            known.insert(std::string(survival::get_enemy_character_data_path(*config, kills[k].enemyId).view_or_empty()));
    }
    if (GameScreen::root_content_loaded()) {
        const auto& spawnables = main_::get_MetaGameConfig()->freeTrainingSpawnableArray;
        for (int32_t i = 0; !spawnables.is_null() && i < spawnables.Length(); ++i)
            if (auto* character = dynamic_cast<MetaGameConfigData::FreeTrainingSpawnable::Character*>(spawnables[i].get()))
                known.insert(std::string(character->dataRef.Path().view_or_empty()));
    }
    return known;
}

std::shared_ptr<SurvivalResult> make_result(const GameMode::Survival& m, const SurvivalConfigData* config,
                                            const Array<PlayerState_s>& players)
{
    auto result = std::make_shared<SurvivalResult>();
    result->seed = m.seed;
    result->challengeWeekId = static_cast<int16_t>(m.challengeWeekId);
    result->levelIdAttained = static_cast<uint16_t>(m.levelId);
    result->time = m.totalTime;
    // Read from the local clock at the moment the record is built.
    result->startTime = minutes_since_2020(utils::file_helper_environment().local_now());
    const auto& kills = killCountByCharacterDataPath;
    // Sized to the kill table up front; `k` then follows the table's iteration, one entry per
    // path.
    result->killCountArray = Array<SurvivalResultKillCount_s>(kills.is_null() ? 0 : kills.Count());
    int32_t k = 0;
    if (!kills.is_null()) {
        for (const auto& [path, count] : kills) {
            SurvivalResultKillCount_s& entry = result->killCountArray[k++];
            // Without a configuration the entry keeps a default id but still stores its count.
            entry.enemyId = config ? survival::get_enemy_id(*config, path) : SurvivalEnemyId_s{};
            entry.killCount = static_cast<uint16_t>(count);
        }
    }
    std::vector<SurvivalResultPlayer_s> entries;
    for (int32_t i = 0; !players.is_null() && i < players.Length(); ++i) {
        const PlayerState_s& player = players[i];
        // Slots that aren't playing leave no entry, so an index into the record's `playerArray` is
        // not a player slot.
        if (!player.IsPlaying()) continue;
        SurvivalResultPlayer_s entry;
        entry.playableCharacterId = static_cast<uint8_t>(player.PlayableIndex());
        entry.playablePalette = static_cast<uint8_t>(player.playablePalette);
        const int32_t bonuses = player.bonusIdArray.is_null() ? 0 : player.bonusIdArray.Length();
        entry.bonusIdArray = Array<uint8_t>(bonuses);
        for (int32_t b = 0; b < bonuses; ++b) entry.bonusIdArray[b] = static_cast<uint8_t>(player.bonusIdArray[b]);
        entry.score = player.score;
        std::vector<uint8_t> selected;
        for (AlternateMoveEnum move : moves)
            if (move_selected(player, move)) selected.push_back(static_cast<uint8_t>(move));
        // With no alternate move selected the array is left as constructed.
        if (!selected.empty()) {
            entry.alternateMoveIdArray = Array<uint8_t>(static_cast<int32_t>(selected.size()));
            for (size_t s = 0; s < selected.size(); ++s) entry.alternateMoveIdArray[static_cast<int32_t>(s)] = selected[s];
        }
        entries.push_back(entry);
    }
    result->playerArray = Array<SurvivalResultPlayer_s>(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) result->playerArray[static_cast<int32_t>(i)] = entries[i];
    return result;
}

// The array has a fixed length, so a longer one is filled and put in its place; `runs` is a
// reference, and the last assignment is what changes the save game. Only pointers are copied, and
// the newest run is always last.
void append_to_history(const std::shared_ptr<SurvivalResult>& result)
{
    auto& runs = saveGame->survivalResultArray;
    const int32_t count = runs.is_null() ? 0 : runs.Length();
    Array<std::shared_ptr<SurvivalResult>> grown(count + 1);
    for (int32_t i = 0; i < count; ++i) grown[i] = runs[i];
    grown[count] = result;
    runs = grown;
}

}  // namespace

int32_t points_for_levels(int32_t levelId, int32_t step)
{
    // The sum of 1 + i / k over the levels i below levelId, in closed form:
    // a client scores whatever level its host names, 2^31 - 1 included.
    if (levelId <= 0) return 0;
    // For level 7 and step 3 the levels give 1+1+1+2+2+2+3 = 12. Here groups is 2 and rest is 1,
    // so 7 + 3*2*1/2 + 1*2 = 12. The 64-bit type matters: with step 1 and the highest level the
    // product comes near 2^62.
    const int64_t k = std::max(step, 1);
    const int64_t groups = levelId / k;
    const int64_t rest = levelId % k;
    const int64_t points = levelId + k * groups * (groups - 1) / 2 + rest * groups;
    return static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX));
}

int32_t share_of(int32_t points, int32_t characters)
{
    if (characters <= 0) return 0;
    // Rounding up means the shares can add up to more than the points: 10 points among 3
    // characters give (10 + 2) / 3 = 4 each.
    return (points + characters - 1) / characters;
}

std::vector<AlternateMoveEnum> moves_unlocked(const PlayableCharacter& character, int32_t before, int32_t after)
{
    std::vector<AlternateMoveEnum> unlocked;
    for (AlternateMoveEnum move : moves) {
        const auto data = character.get_alternate_move(move);
        // The lower bound is open and the upper closed, so a threshold is crossed once over
        // successive runs: going from 10 to 20 points unlocks a move needing 20, while one needing
        // 10 was unlocked earlier.
        if (data && before < data->pointsToUnlock && data->pointsToUnlock <= after) unlocked.push_back(move);
    }
    return unlocked;
}

std::vector<std::shared_ptr<SurvivalReward>> rewards_reached(const SurvivalConfigData& config, int32_t before, int32_t after)
{
    std::vector<std::shared_ptr<SurvivalReward>> reached;
    const auto& rewards = config.survivalRewardArray;
    // Walks from one reward level to the next until none is left (-1) or the level lies beyond
    // `after`; rewards sharing a level are all collected.
    for (int32_t level = survival::get_next_reward_at(config, before); level != -1 && level <= after;
         level = survival::get_next_reward_at(config, level)) {
        for (int32_t i = 0; !rewards.is_null() && i < rewards.Length(); ++i)
            if (rewards[i] && rewards[i]->levelToClearCount == level) reached.push_back(rewards[i]);
    }
    return reached;
}

std::string board_of(int32_t challengeWeekId)
{
    // A negative week id marks a run outside the weekly challenges.
    return challengeWeekId < 0 ? std::string("survival_random") : platform::get_weekly_leaderboard_id(challengeWeekId);
}

Recorded record_run(const GameMode::Survival& m, const Array<PlayerState_s>& players)
{
    Recorded recorded;
    const auto config = survival_screens::configuration();
    if (!m.isCustom) {
        share_points(m, config.get(), players, recorded.payload);
        // Taken before `append_to_history` below, so that this run's kills can still be told apart
        // from earlier ones.
        const std::set<std::string> known = enemies_known(config.get());
        const auto& kills = killCountByCharacterDataPath;
        if (!kills.is_null())
            for (const auto& [path, count] : kills)
                if (!known.contains(std::string(path.view_or_empty()))) recorded.payload.newCharacterKilledPathList.push_back(path);
    }
    recorded.result = make_result(m, config.get(), players);
    // Only survival enemies stay listed as new.
    auto& fresh = recorded.payload.newCharacterKilledPathList;
    // Goes backwards so that an erase moves only entries already checked. A path stays if some
    // kill entry of the record leads back to that same path through the configuration, which is
    // how the encounter panel names enemies too.
    for (size_t i = fresh.size(); i-- > 0;) {
        bool isSurvivalEnemy = false;
        for (int32_t k = 0; k < recorded.result->killCountArray.Length() && !isSurvivalEnemy; ++k)
            isSurvivalEnemy = survival_result_panel::enemy_path_of_kill(*recorded.result, k).view_or_empty() ==
                              fresh[i].view_or_empty();
        if (!isSurvivalEnemy) fresh.erase(fresh.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Read before the append and again after the save; a higher second value makes the run a
    // record. With 12 before and 15 after, the rewards above level 12 up to 15 are reached.
    const int32_t before = survival_screens::best_level();
    if (!m.isCustom) append_to_history(recorded.result);
    SurvivalGlobalStats::reset();
    if (!m.isCustom) check_achievements(*saveGame);
    // Comes after the append and the achievement check so that the write holds both; it happens
    // for a custom run too.
    save_save_game();
    // A custom run leaves with `isNewRecord` false and no rewards, before anything is posted.
    if (m.isCustom) return recorded;

    const int32_t after = survival_screens::best_level();
    recorded.isNewRecord = before < after;
    if (recorded.isNewRecord && config) recorded.rewardList = rewards_reached(*config, before, after);
    // Posting doesn't depend on a new record: the run's own level is sent, not the best one.
    if (can_post_to_leaderboard()) {
        platform::post_score_to_leaderboard(board_of(m.challengeWeekId), m.levelId);
    }
    return recorded;
}

}  // namespace program::survival_result_recording
