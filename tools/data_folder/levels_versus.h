#pragma once
// The sample game's versus arena, "Levels/VersusArena": the training arena's
// street (x 0..24, its decor, training.h) with a start grid and nothing
// else, in one scene that never ends by itself: a versus game ends when one
// team is left standing. It is the root configuration's only versus arena,
// named "VERSUS_ARENA_STREET".
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/meta_game_config_data.h"

#include <memory>

namespace levels_versus {

inline constexpr const char* arenaPath = "Levels/VersusArena";
inline constexpr const char* arenaNameId = "VERSUS_ARENA_STREET";

// The arena's level.
textures::Art art();
// The configuration's entry for it.
std::shared_ptr<MetaGameConfigData::VersusArena> arena();

}  // namespace levels_versus
