#pragma once
// The game facade's survival accessors (namespace game, beside gameplay/
// game.h, which declares get_SurvivalCampaign and set_SurvivalCampaign):
// the run read from the replicated game mode, the current level and wave of
// the per-thread campaign, the seeds of random and weekly runs, and the
// phases in which nothing may act. The program's survival screens read
// seeds, rewards (survival_config_queries.h) and levels through these.
//
// The survival game mode lives with the program: survivalRunReader, which
// the program installs at start-up, reads a mode's run; the default knows
// no survival mode.
//
// Thread: the thread whose game is current (each keeps its own campaign).

#include "schema/game_mode.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_run.h"

#include <cstdint>
#include <memory>

namespace game {

// Fills `run` from a survival mode and answers true; false for other modes.
extern bool (*survivalRunReader)(const GameMode& mode, SurvivalRun_s& run);

// The current game mode when it is a survival run, else none; `run` gets its
// seed, level and custom rules (false outside survival).
std::shared_ptr<GameMode> get_SurvivalGameMode();
bool get_SurvivalRun(SurvivalRun_s& run);
// The run's level index, -1 outside survival; get_IsSurvival: not negative.
int32_t get_SurvivalLevelId();
bool get_IsSurvival();
// The campaign slot as it is, for game dumps.
std::shared_ptr<SurvivalCampaign> get_LastSurvivalCampaignForGameDump();
// The run's current level (generated up to it when needed), or none. A level
// that cannot be generated (survival_level_generator.h) is logged once for
// the campaign, ends the session as a game over and gives none.
std::shared_ptr<SurvivalLevel> get_SurvivalLevel();
// The wave of that level at the active level state's survivalWaveId; none
// past the last.
std::shared_ptr<SurvivalWaveInstance> get_SurvivalWave();
// A random run's seed, from the program's presentation generator (main thread).
int32_t get_random_survival_seed();
// A weekly run's seed: the first Next(0, Int32.MaxValue) of a generator
// initialised with weekId + 503.
int32_t get_survival_seed_from_week_id(int32_t weekId);
// Frames a level takes to appear: the transition, and in survival on the
// first level of a layer the longer wait before its first enemy.
int32_t get_LevelStartAppearanceDuration();
// Whether the survival run is in a phase where nothing may act: the level's
// appearance, before the first enemy (or the end of a boss level's camera
// focus), a cinematic, and with includeLastWave the bonus wave.
bool is_in_survival_no_interaction_mode(bool includeLastWave, bool onlyAppearance);

}  // namespace game
