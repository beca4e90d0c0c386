#pragma once
// Where reinforcements may enter: the locations a spawn_reinforcements
// command asks for first, then the other side locations, then the sky ones.
// The n-th character of one run is moved to a neighbouring location of the
// same side and shifted n units further out, so that several arrivals of
// one frame do not stack.

#include "core/array.h"
#include "core/fix_vec3.h"
#include "gameplay/game.h"

#include <vector>

namespace scripting {

struct ReinforcementLocation_s {
    game::SpawnLocationEnum location = game::SpawnLocationEnum::leftUp;
    FixVec3 offset;  // added to the point found at the location
};

// The location spread for the `countThisFrame`-th arrival of a run.
void modify_location_from_count_this_frame(int32_t countThisFrame, ReinforcementLocation_s& location);
// Empties and fills the three lists from the command's flags (one per
// location; missing flags count as false).
void fill_reinforcement_locations(const Array<bool>& flags, int32_t countThisFrame,
                                  std::vector<ReinforcementLocation_s>& priority,
                                  std::vector<ReinforcementLocation_s>& secondary, std::vector<ReinforcementLocation_s>& sky);

}  // namespace scripting
