#pragma once
// SurvivalTestMode: a game mode of the survival kind whose run (seed, level,
// custom rules) a test sets, for the simulation's tests, which sit below the
// program's real survival mode. Not a registered record kind. It names the
// campaign level of its run as the level to play (the session's meta-game
// state must hold it). read_run is the survival run reader for it.

#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_properties.h"
#include "schema/game_mode.h"

#include <memory>

class SurvivalTestMode final : public GameMode {
public:
    SurvivalRun_s run;
    std::shared_ptr<DifficultySettings> difficulty = std::make_shared<DifficultySettings>();

    SurvivalTestMode() { run.seed = 0, run.levelId = 0; }

    GameModeEnum Kind() const override { return GameModeEnum::Survival; }
    void on_start() override {}
    void on_next() override {}
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return difficulty; }
    int32_t get_LevelId() const override { return run.levelId; }
    // The campaign's level asset, as the program's survival mode names it.
    AssetRef_s<LevelData> get_LevelRef() const override
    {
        const std::shared_ptr<SurvivalLevel> level = game::get_SurvivalLevel();
        return level ? survival::level_ref(*level) : AssetRef_s<LevelData>();
    }

    static bool read_run(const GameMode& mode, SurvivalRun_s& out)
    {
        const auto* test = dynamic_cast<const SurvivalTestMode*>(&mode);
        if (test) out = test->run;
        return test != nullptr;
    }

protected:
    bool internal_equal_to(const GameMode&) const override { return true; }
};
