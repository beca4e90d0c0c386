#pragma once
// The shaping of the pad sticks: a radial dead zone (below 60 % of the
// travel reads centred, from 90 % full) and angular snapping (within about
// 11.5 degrees of an axis reads as on it), all in single precision.
// Main thread only.

#include "platform/game_pad_state.h"

#include <array>

namespace platform {

// The shaped form of a raw stick (x, y), y up.
void shape_stick(float& x, float& y);
// Reads pads 0 to 3 (platform_strict::get_game_pad_state) and shapes each stick.
void update_game_pad_state_array(std::array<GamePadState_s, 4>& pads);

}  // namespace platform
