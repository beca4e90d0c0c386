#pragma once
// The one-line labels of survival records that editor and debug texts show:
// authored events and enemies, and generated events (these read the
// configuration for enemies' ranks and bonuses' icons). A "name" is the
// last "/"-separated segment of an asset path. Pure; any thread.

#include "schema/survival/survival_config_data.h"

#include <string>

namespace survival {

std::string label(const SurvivalEventData& event);
std::string label(const SurvivalEnemy& enemy);
std::string label(const SurvivalEventInstance& event, const SurvivalConfigData& config);

}  // namespace survival
