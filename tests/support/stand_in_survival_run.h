#pragma once
// While a StandInSurvivalRun lives, the game reads a stand-in survival mode
// (StandInGameMode of kind Survival) as a survival run at the mode's levelId,
// as the program's reader does for its own survival mode; the reader in place
// before comes back afterwards.

#include "gameplay/survival/survival_facade.h"
#include "support/stand_in_game_mode.h"

class StandInSurvivalRun {
public:
    StandInSurvivalRun()
    {
        game::survivalRunReader = [](const GameMode& mode, SurvivalRun_s& run) {
            const auto* standIn = dynamic_cast<const StandInGameMode*>(&mode);
            if (!standIn || standIn->kind != GameModeEnum::Survival) return false;
            run.levelId = standIn->levelId;
            return true;
        };
    }
    ~StandInSurvivalRun() { game::survivalRunReader = saved; }
    StandInSurvivalRun(const StandInSurvivalRun&) = delete;
    StandInSurvivalRun& operator=(const StandInSurvivalRun&) = delete;

private:
    bool (*saved)(const GameMode&, SurvivalRun_s&) = game::survivalRunReader;
};
