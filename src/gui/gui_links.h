#pragma once
// gui_links: what the GUI asks of the program's screens, which live above
// it. The program installs the handlers at start-up once those screens
// exist (the survival result and stage summary screens); without one the
// answer is the one given with no such screen on the stacks. Set only at start-up
// or by tests; main thread only.

#include "schema/save_game.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace gui_links {

// The survival result a survival result or survival history screen on the
// main-menu stack shows.
extern std::function<std::shared_ptr<SurvivalResult>()> survivalScreenResultHandler;
// The stars the stage summary on screen gives a player (the id clamped into
// its result list); none without a stage summary.
extern std::function<std::optional<float>(int32_t playerId)> stageSummaryStarsHandler;

std::shared_ptr<SurvivalResult> survival_screen_result();
std::optional<float> stage_summary_stars(int32_t playerId);

}  // namespace gui_links
