#pragma once
// What the logic tick does with this machine's players: their per-frame
// input records, whether one lost its controller, and their control options.
// Main thread only, inside the logic tick.

#include "schema/player_frame_inputs.h"

#include <array>

namespace online {

using LocalFrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

// Every record cleared, then: with exactly one local player, controllers 0
// to 4 merged into the main local player's record (buttons combine, the
// last off-centre stick gives the angle); with several, each local slot
// with a controller gets its own controller's record.
void collect_local_inputs(LocalFrameInputs& inputs);
// A local slot's controller was just disconnected, or no local slot has a
// connected controller while the number of local players is not exactly 1.
bool local_controller_lost();
// The five control options of the settings into each local slot's user data
// (pad settings for controllers 0 to 3, the keyboard's for 4); then, offline
// or on the master outside a game, from each assigned slot's user data into
// that player's entry of the meta-game state.
void copy_control_options();

}  // namespace online
