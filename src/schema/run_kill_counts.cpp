/*
 * Defines the one kill tally, created during static initialisation.
 */
#include "schema/run_kill_counts.h"

namespace program {
Dictionary<String, int32_t> killCountByCharacterDataPath = Dictionary<String, int32_t>::make();
}  // namespace program
