// The facade's survival accessors: the run read from the replicated game
// mode, the per-thread campaign of its seed, its current level and wave, the
// seeds of random and weekly runs, and the no-interaction phases.
#include "core/exceptions.h"
#include "core/random_generator.h"
#include "core/utils_log.h"
#include "core/wrapping.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_level_properties.h"
#include "schema/game_mode.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include <climits>
#include <string>

namespace game {

bool (*survivalRunReader)(const GameMode& mode, SurvivalRun_s& run) = [](const GameMode&, SurvivalRun_s&) { return false; };

namespace {

// Per thread: a quiet copy stepped elsewhere grows its own campaign from the
// same seed instead of writing into the one the live game reads.
thread_local std::shared_ptr<SurvivalCampaign> survivalCampaign;
// The campaign whose generation failed: reported once, then no level.
thread_local const SurvivalCampaign* failedCampaign = nullptr;

// A configuration that cannot make the level, or a level index beyond the
// bound, ends the run: the message is logged once and the session ends as
// a game over (when a step runs), so neither the step nor a peer's value
// can hang or crash the game.
void report_generation_failure(const SurvivalCampaign& campaign, const Exception& error)
{
    if (failedCampaign == &campaign) return;
    failedCampaign = &campaign;
    utils::log_write_line("Survival", std::string("run ended: ") + error.what(), utils::LogImportanceEnum::error);
    if (state && isUpdating) state->endSession = com_to_meta_game::EndSessionEnum::gameOver;
}

}  // namespace

std::shared_ptr<GameMode> get_SurvivalGameMode()
{
    std::shared_ptr<GameMode> mode = CurrentGameMode();
    return mode && mode->Kind() == GameModeEnum::Survival ? mode : nullptr;
}

bool get_SurvivalRun(SurvivalRun_s& run)
{
    const std::shared_ptr<GameMode> mode = get_SurvivalGameMode();
    return mode && survivalRunReader(*mode, run);
}

int32_t get_SurvivalLevelId()
{
    SurvivalRun_s run;
    return get_SurvivalRun(run) ? run.levelId : -1;
}

bool get_IsSurvival() { return get_SurvivalLevelId() >= 0; }

std::shared_ptr<SurvivalCampaign> get_SurvivalCampaign()
{
    SurvivalRun_s run;
    if (!get_SurvivalRun(run) || run.seed < 0) return nullptr;
    if (!survivalCampaign || survivalCampaign->seed != run.seed) set_SurvivalCampaign(survival::new_campaign(run.seed));
    return survivalCampaign;
}

std::shared_ptr<SurvivalCampaign> get_LastSurvivalCampaignForGameDump() { return survivalCampaign; }

void set_SurvivalCampaign(std::shared_ptr<SurvivalCampaign> campaign)
{
    survivalCampaign = std::move(campaign);
    failedCampaign = nullptr;
}

std::shared_ptr<SurvivalLevel> get_SurvivalLevel()
{
    const std::shared_ptr<SurvivalCampaign> campaign = get_SurvivalCampaign();
    const int32_t levelId = get_SurvivalLevelId();
    if (!campaign || levelId < 0 || failedCampaign == campaign.get()) return nullptr;
    try {
        return survival::get_level(*campaign, levelId);
    } catch (const Exception& error) {
        report_generation_failure(*campaign, error);
        return nullptr;
    }
}

std::shared_ptr<SurvivalWaveInstance> get_SurvivalWave()
{
    const std::shared_ptr<SurvivalLevel> level = get_SurvivalLevel();
    const std::shared_ptr<LevelState> levelState = get_LevelState();
    if (!level || !levelState) return nullptr;
    const int32_t waveId = levelState->survivalWaveId;
    return waveId >= 0 && waveId < level->waveList.Count() ? level->waveList[waveId] : nullptr;
}

int32_t get_random_survival_seed() { return utils::random.Next(0, INT32_MAX); }

int32_t get_survival_seed_from_week_id(int32_t weekId)
{
    RandomGenerator generator;
    generator.init(wrapping_add(weekId, 503));
    return generator.Next(0, INT32_MAX);
}

int32_t get_LevelStartAppearanceDuration()
{
    int32_t duration = NextLevelTransitionDuration();
    if (get_SurvivalLevelId() < 0) return duration;
    const std::shared_ptr<SurvivalLevel> level = get_SurvivalLevel();
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (level && config && survival::is_first_level_in_layer(*level))
        duration += config->waitDurationBeforeFirstEnemyFirstLevelInLayer - config->waitDurationBeforeFirstEnemy;
    return duration;
}

bool is_in_survival_no_interaction_mode(bool includeLastWave, bool onlyAppearance)
{
    if (!get_IsSurvival() || !state) return false;
    if (state->framesElapsed <= get_LevelStartAppearanceDuration()) return true;
    if (onlyAppearance) return false;
    const std::shared_ptr<LevelState> levelState = get_LevelState();
    if (!levelState || !levelState->survivalOutOfNoInteractionMode) return true;
    if (state->mode != GameSessionModeEnum::gameplay) return true;
    if (includeLastWave) {
        const std::shared_ptr<SurvivalLevel> level = get_SurvivalLevel();
        if (level && levelState->survivalWaveId == level->waveList.Count() - 1) return true;
    }
    return false;
}

}  // namespace game
