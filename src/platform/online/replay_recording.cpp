#include "platform/online/replay_recording.h"

#include "core/exceptions.h"

#include <string>

namespace online {

void add_replay_input(ReplayData& replay, int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s input)
{
    ReplayData::PlayerInputs* inputs = replay.player_inputs(playerId);
    if (!inputs || playerId >= replayPlayerCount) throw ArgumentOutOfRangeException("playerId");
    if (frame < 0) throw ArgumentOutOfRangeException("frame");
    const List<com_to_meta_game::PlayerFrameInputs_s>& list = inputs->playerFrameInputList;
    const int32_t count = list.Count();
    if (frame > count)
        throw Exception("There is a hole in the frame list! player " + std::to_string(playerId) + " received frame " +
                        std::to_string(frame) + " when previous max frame was " + std::to_string(count - 1) + ".");
    if (frame == count) {
        list.Add(input);
        return;
    }
    if (!(list[frame] == input))
        throw Exception("Received inputs that are different from stored inputs! for player " + std::to_string(playerId) +
                        " at frame " + std::to_string(frame) + ".");
}

void record_replay_inputs(ReplayData& replay, const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs,
                          int32_t playerCount)
{
    for (int32_t i = 0; i < playerCount && i < replayPlayerCount; ++i)
        if (ReplayData::PlayerInputs* list = replay.player_inputs(i))
            list->playerFrameInputList.Add(inputs[static_cast<size_t>(i)]);
}

}  // namespace online
