#pragma once
// The sample game's survival: the sample survival configuration and its
// levels (survival_sample.h) played by the story's enemies on a street of
// their own, "Decors/SurvivalStreet" (x 0..32, a violet sky). The punk, the
// knifer (biome 1 only) and the bruiser are the thugs, the foreman the boss;
// they spawn at the street's right end, (28, 2) and (29, 6), in the open,
// and walk in to the players.
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/survival_sample.h"
#include "data_folder/textures_sheets.h"

namespace levels_survival {

inline constexpr const char* decorPath = "Decors/SurvivalStreet";

survival_sample::Cast cast();
// The street's decor, then the configuration and everything it names but
// the characters.
textures::Art art();

}  // namespace levels_survival
