#pragma once
// The enemies killed in the current run, by enemy character-data path, in
// the order first killed: filled by the simulation, emptied when a game mode
// starts a run, read by the survival result. Main thread only.

#include "core/dictionary.h"
#include "core/string.h"

#include <cstdint>

namespace program {

extern Dictionary<String, int32_t> killCountByCharacterDataPath;

}  // namespace program
