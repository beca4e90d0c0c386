/*
 * Appends player inputs to the per-player lists of a replay, or checks them against what is
 * already there. Each list is indexed by frame, so its count is also the next frame to store. Both
 * add functions go through checked_list first and use check_stored for frames already held;
 * record_replay_inputs appends without comparing.
 */
#include "platform/online/replay_recording.h"

#include "core/exceptions.h"

#include <string>

namespace online {

namespace {

// Accepts frames from 0 up to and including the list's count. With 5 frames stored, frame 5 is the
// next one and passes, while frame 6 throws and names 4 as the previous maximum.
const List<com_to_meta_game::PlayerFrameInputs_s>& checked_list(ReplayData& replay, int32_t playerId, int32_t frame)
{
    ReplayData::PlayerInputs* inputs = replay.player_inputs(playerId);
    if (!inputs || playerId >= replayPlayerCount) throw ArgumentOutOfRangeException("playerId");
    if (frame < 0) throw ArgumentOutOfRangeException("frame");
    const List<com_to_meta_game::PlayerFrameInputs_s>& list = inputs->playerFrameInputList;
    if (frame > list.Count())
        throw Exception("There is a hole in the frame list! player " + std::to_string(playerId) + " received frame " +
                        std::to_string(frame) + " when previous max frame was " + std::to_string(list.Count() - 1) + ".");
    return list;
}

void check_stored(const List<com_to_meta_game::PlayerFrameInputs_s>& list, int32_t playerId, int32_t frame,
                  com_to_meta_game::PlayerFrameInputs_s input)
{
    if (!(list[frame] == input))
        throw Exception("Received inputs that are different from stored inputs! for player " + std::to_string(playerId) +
                        " at frame " + std::to_string(frame) + ".");
}

}  // namespace

void add_replay_input(ReplayData& replay, int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s input)
{
    const List<com_to_meta_game::PlayerFrameInputs_s>& list = checked_list(replay, playerId, frame);
    if (frame == list.Count())
        list.Add(input);
    else
        check_stored(list, playerId, frame, input);
}

void add_replay_inputs(ReplayData& replay, int32_t playerId, int32_t firstFrame,
                       const List<com_to_meta_game::PlayerFrameInputs_s>& inputs)
{
    const List<com_to_meta_game::PlayerFrameInputs_s>& list = checked_list(replay, playerId, firstFrame);
    const int32_t count = list.Count();
    // The whole overlap is compared before the first append, so a mismatch throws with the list
    // unchanged. With 10 frames stored, firstFrame 8 and 4 inputs, inputs 0 and 1 are checked
    // against frames 8 and 9; the next loop starts at 10 - 8 = 2 and appends inputs 2 and 3.
    for (int32_t i = 0; i < inputs.Count() && firstFrame + i < count; ++i) check_stored(list, playerId, firstFrame + i, inputs[i]);
    for (int32_t i = count - firstFrame; i < inputs.Count(); ++i) list.Add(inputs[i]);
}

void record_replay_inputs(ReplayData& replay, const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs,
                          int32_t playerCount)
{
    for (int32_t i = 0; i < playerCount && i < replayPlayerCount; ++i)
        if (ReplayData::PlayerInputs* list = replay.player_inputs(i))
            list->playerFrameInputList.Add(inputs[static_cast<size_t>(i)]);
}

}  // namespace online
