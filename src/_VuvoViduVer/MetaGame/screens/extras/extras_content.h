#pragma once
// The extras content record as the extras screens read it: the asset the
// meta-game configuration names (`extrasScreen`), once it is in the asset
// cache; none before the extras have loaded it or when the data lacks it.
// report_ratings_beyond_stars logs, once per load, each biography rating
// outside 0 to 5, which the biography viewer shows clamped.
//
// Main thread only.

#include "schema/extras_screen_data.h"

#include <memory>

namespace program {

std::shared_ptr<ExtrasScreenData> extras_content();
void report_ratings_beyond_stars(const ExtrasScreenData& extras);

}  // namespace program
