#pragma once
// The poses every fighter's sheet is painted in, by name: standing,
// walking, running, jumping, crouching, the attacks, grabbing and throwing,
// the reactions to hits, guarding and the victory. Plain values, any thread.

#include "data_folder/textures_figures.h"

#include <string_view>

namespace textures {

struct NamedPose {
    std::string_view name;
    Pose pose;
};

// The pose of that name; throws std::out_of_range for an unknown name (a fault of the tool).
const Pose& pose(std::string_view name);
// Every pose, each once: the frames a sheet paints.
const std::vector<NamedPose>& all_poses();

}  // namespace textures
