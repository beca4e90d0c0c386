#pragma once
// Storing inputs into a replay record, which is at once the recording of a
// game and, online, the lockstep's input store.
//
// add_replay_input: the input of a player (slot index) at a frame. The next
// frame of the player's list is appended; a frame already stored must hold
// the same two bytes (else "Received inputs that are different from stored
// inputs! for player {0} at frame {1}."); a frame beyond the next is "There
// is a hole in the frame list! player {0} received frame {1} when previous
// max frame was {2}." Both are Exception and store nothing; so is a player
// outside 0..3 or a negative frame (ArgumentOutOfRangeException).
//
// add_replay_inputs: consecutive inputs of a player from firstFrame, all or
// none: the same checks as one by one, made before anything is stored.
//
// record_replay_inputs: offline, one input per player below playerCount,
// appended.
//
// Cost: nothing allocates while the lists are within their capacity.
// Threads: the main thread.

#include "schema/replay_data.h"

#include <array>
#include <cstdint>

namespace online {

void add_replay_input(ReplayData& replay, int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s input);
void add_replay_inputs(ReplayData& replay, int32_t playerId, int32_t firstFrame,
                       const List<com_to_meta_game::PlayerFrameInputs_s>& inputs);
void record_replay_inputs(ReplayData& replay, const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs,
                          int32_t playerCount);

}  // namespace online
