#pragma once
// What a survival run needs of the loaded data, checked when a run is set
// up, so that nothing the configuration names is first found missing in the
// middle of a wave (where a record the asset cache does not hold would
// raise). Levels of the biomes, the enemies' characters and weapons, the
// dispenser and the portals are the run itself: a run whose configuration
// misses one is refused. A bonus whose effects (its pickup, the elemental
// buffs' feedbacks and damage areas, the star rocket, the allies) are not
// all loaded is named in the log; the generator still offers it, as what it
// offers must come from the records alone, the same on every machine.
//
// Pure reads of the configuration, the global assets and the asset cache:
// every machine with the same data answers the same. Any thread.

#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace survival {

struct RunCheck {
    // One line per missing record the run cannot do without.
    std::vector<std::string> refusals;
    // One line per bonus whose effects miss a record, naming it.
    std::vector<std::string> bonusesMissingEffects;

    bool refused() const { return !refusals.empty(); }
};

RunCheck check_run_data(const SurvivalConfigData& config);

}  // namespace survival
