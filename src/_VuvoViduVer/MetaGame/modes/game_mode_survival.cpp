/*
 * Runs a survival game as a loop of loading and gameplay in which each finished level raises
 * levelId, until a game over or a quit leads to the menu state. Levels come from the survival
 * campaign, which generates them on demand, and their biome entries lead to the level data. A
 * custom boss rush moves levelId forward to the next boss before loading starts. Difficulty and
 * score thresholds are read from the survival configuration on each call, with defaults when it is
 * missing.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/modes/mode_screen_links.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gameplay/survival/survival_level_generator.h"
#include "platform/audio.h"
#include "schema/survival/survival_campaign.h"
#include "core/utils_log.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

#include <algorithm>

namespace {

using Survival = GameMode::Survival;

// The simulation asks for the settings many times a frame: bad data is
// reported once per configuration, problem and level on each thread, and
// the defaults are one record that nothing writes.
void report_bad_difficulties(const SurvivalConfigData* config, bool empty, int32_t levelId)
{
    struct Reported {
        const SurvivalConfigData* config = nullptr;
        bool empty = false;
        int32_t levelId = -1;
    };
    // One record per thread, so the check needs no lock.
    thread_local Reported reported;
    // Compares with the last report only: reading levels 3, 3 and 4 reports twice, but going back
    // to 3 reports again.
    if (reported.config == config && reported.empty == empty && reported.levelId == levelId) return;
    reported = {config, empty, levelId};
    utils::data_error("SurvivalConfig", empty ? std::string("difficultyArray is empty: the default difficulty settings are used")
                                              : "no difficultyArray entry starts at or below level " +
                                                    utils::to_string(levelId) + ": the first entry is used");
}

const std::shared_ptr<DifficultySettings>& default_difficulty()
{
    static const std::shared_ptr<DifficultySettings> settings = std::make_shared<DifficultySettings>();
    return settings;
}

}  // namespace

// Can be called many times a frame, so it hands out existing records and creates none after the
// shared default is made.
std::shared_ptr<DifficultySettings> Survival::get_difficulty_settings() const
{
    const auto config = main_::get_SurvivalConfig();
    const auto& difficulties = config ? config->difficultyArray : Array<std::shared_ptr<SurvivalDifficulty>>();
    if (difficulties.is_null() || difficulties.Length() == 0) {
        report_bad_difficulties(config.get(), true, levelId);
        return default_difficulty();
    }
    // Searches from the end for the last entry that starts at or below the level, which relies on
    // ascending startLevelId: with starts 0, 5 and 10, level 7 takes the entry that starts at 5.
    // Null entries are skipped.
    for (int32_t i = difficulties.Length() - 1; i >= 0; --i)
        if (difficulties[i] && difficulties[i]->startLevelId <= levelId) return difficulties[i]->settings;
    report_bad_difficulties(config.get(), false, levelId);
    return difficulties[0] ? difficulties[0]->settings : default_difficulty();
}

int32_t Survival::ScoreForExtraStar() const
{
    const auto config = main_::get_SurvivalConfig();
    return config ? config->scoreForExtraStar : 0;
}

int32_t Survival::ScoreForExtraStarInc() const
{
    const auto config = main_::get_SurvivalConfig();
    return config ? config->scoreForExtraStarInc : 0;
}

bool Survival::internal_equal_to(const GameMode& other) const
{
    // The cast is unchecked, so other must already be known to be a survival run.
    const auto& that = static_cast<const Survival&>(other);
    return seed == that.seed && levelId == that.levelId && state == that.state && totalTime == that.totalTime &&
           challengeWeekId == that.challengeWeekId && isCustom == that.isCustom && customBonus == that.customBonus &&
           customStartLevelId == that.customStartLevelId && customWeekly == that.customWeekly &&
           customAllPlayersGetBonus == that.customAllPlayersGetBonus && customBossRush == that.customBossRush &&
           customHazards == that.customHazards && customDestroyables == that.customDestroyables &&
           customHeal == that.customHeal && customWeapons == that.customWeapons &&
           customElementalBonuses == that.customElementalBonuses && customEnemyScaling == that.customEnemyScaling &&
           customElementalStacking == that.customElementalStacking;
}

AssetRef_s<LevelData> Survival::level_ref(int32_t level)
{
    const auto campaign = game::get_SurvivalCampaign();
    const auto config = main_::get_SurvivalConfig();
    // Refuses levels outside the range before the campaign is asked, so it is not made to grow
    // past the last level a run may reach.
    if (!campaign || !config || level < 0 || level > survival::maxSurvivalLevelId) return {};
    // Generated up to the level when needed: a run's first level does not
    // exist yet when its game is made, which asks for the level to play.
    std::shared_ptr<SurvivalLevel> survivalLevel;
    try {
        survivalLevel = survival::get_level(*campaign, level);
    } catch (const Exception&) {
        return {};  // the game's own read of its level reports the failure and ends the run
    }
    if (!survivalLevel || config->biomeArray.is_null()) return {};
    // biomeId and biomeLevelId are clamped, so a generated level that names a missing biome still
    // gets an existing one.
    const auto biome = utils::try_get_or_clamp_index_at(config->biomeArray, survivalLevel->biomeId);
    if (!biome || biome->levelArray.is_null()) return {};
    const auto biomeLevel = utils::try_get_or_clamp_index_at(biome->levelArray, survivalLevel->biomeLevelId);
    return biomeLevel ? biomeLevel->levelRef : AssetRef_s<LevelData>();
}

// Moves levelId to the first boss at or after it and leaves it alone if it is on a boss already.
// With bosses at 4 and 9, a start at 0 goes to 4; once that is beaten, on_next passes 5 and the
// search stops at 9.
void Survival::custom_skip_to_boss()
{
    if (!isCustom || !customBossRush) return;
    const auto campaign = game::get_SurvivalCampaign();
    // The campaign grows as the search asks for levels; the search ends at
    // the last level a run may reach, or where the configuration cannot
    // make the next level.
    if (campaign)
        for (int32_t level = std::max(levelId, 0); level <= survival::maxSurvivalLevelId; ++level) {
            std::shared_ptr<SurvivalLevel> survivalLevel;
            try {
                survivalLevel = survival::get_level(*campaign, level);
            } catch (const Exception&) {
                // Leads to the data error below with levelId unchanged, so the run goes on with an
                // ordinary level.
                break;
            }
            if (survivalLevel && survivalLevel->isBoss) {
                levelId = level;
                return;
            }
        }
    utils::data_error("GameMode+Survival",
                      "no boss level at or after level " + utils::to_string(levelId) + ": the run stays on it");
}

void Survival::reset_seed()
{
    program::mode_screen_links::get().reset_survival_menu_seed();
}

void Survival::on_start()
{
    levelId = 0;
    if (isCustom) {
        levelId = customStartLevelId;
        // Needs the custom start level set first, as the search begins there.
        custom_skip_to_boss();
    }
    totalTime = 0;
    // Clears what the previous run left in the global state before the first level loads.
    program::global_state().reset_for_stage_start(true);
    state = StateEnum::loading;
    program::mode_screen_links::get().open_loading();
}

// Alternates between loading and gameplay. There is no final level here: the run goes on until
// on_game_over or on_quit sets the menu state, in which further calls do nothing.
void Survival::on_next()
{
    switch (state) {
    case StateEnum::loading:
        state = StateEnum::gameplay;
        program::start_gameplay_session();
        return;
    case StateEnum::gameplay:
        program::exit_gameplay_session(false);
        program::copy_players_state_from_game_state_to_global_state();
        if (const auto game = program::confirmed_game_state()) totalTime += game->framesElapsed;
        // Must come before custom_skip_to_boss; otherwise a boss rush would find the boss just
        // beaten and play it again.
        levelId += 1;
        custom_skip_to_boss();
        state = StateEnum::loading;
        program::mode_screen_links::get().open_loading();
        return;
    case StateEnum::menu: return;
    }
}

void Survival::on_game_over()
{
    // The lost level never passes through on_next, so its frames are added here to make the result
    // cover the whole run.
    if (const auto game = program::confirmed_game_state()) totalTime += game->framesElapsed;
    program::copy_players_state_from_game_state_to_global_state();
    state = StateEnum::menu;
    program::exit_gameplay_session(false);
    program::mode_screen_links::get().open_survival_result();
}

// Leaves the run without a result screen, and the frames of the unfinished level are not added to
// totalTime. The menu's seed is reset for the next run.
void Survival::on_quit()
{
    state = StateEnum::menu;
    program::exit_gameplay_session(true);
    reset_seed();
    audio::set_music_manager_state("survival_menu", false, true);
}

// Throws instead of restarting, so callers must not offer a retry during a survival run.
void Survival::on_retry()
{
    throw InvalidOperationException("A survival run cannot be retried.");
}
