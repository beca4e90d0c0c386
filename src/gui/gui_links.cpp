/*
 * Forwards two queries to installable handlers. Each std::function is tested first because calling
 * an empty one throws; an unset handler yields null or no value.
 */
#include "gui/gui_links.h"

namespace gui_links {

std::function<std::shared_ptr<SurvivalResult>()> survivalScreenResultHandler;
std::function<std::optional<float>(int32_t playerId)> stageSummaryStarsHandler;

std::shared_ptr<SurvivalResult> survival_screen_result()
{
    return survivalScreenResultHandler ? survivalScreenResultHandler() : nullptr;
}

std::optional<float> stage_summary_stars(int32_t playerId)
{
    return stageSummaryStarsHandler ? stageSummaryStarsHandler(playerId) : std::nullopt;
}

}  // namespace gui_links
