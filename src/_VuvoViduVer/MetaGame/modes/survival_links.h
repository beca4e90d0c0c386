#pragma once
// What the simulation reads of the program's survival mode: the run of a
// GameMode+Survival (game::survivalRunReader, installed with the mode's
// record registration) and, for game dumps, the campaign of the main
// thread's run (installed with the layer links).

#include "schema/game_mode.h"
#include "schema/survival/survival_run.h"

namespace program {

// Fills `run` from a GameMode+Survival; false for another mode.
bool read_survival_run(const GameMode& mode, SurvivalRun_s& run);
// The game dump's campaign reader.
void install_survival_links();

}  // namespace program
