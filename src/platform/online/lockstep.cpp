/*
 * Steps a game online from inputs kept in the replay record, so a frame runs only once each slot
 * with a controller has its input for that frame stored. A tick calls schedule, which refreshes
 * the counters and stores local inputs at the send frame, then step_online, which reads the store
 * back, steps the game and appends the counters to the replay. Peers' inputs reach the same store
 * through store_received. currentFrame carries the send frame and time stamps from tick to tick,
 * and schedule fills its fields in the order they depend on one another.
 */
#include "platform/online/lockstep.h"

#include "core/exceptions.h"
#include "platform/online/lockstep_timing.h"
#include "platform/online/replay_recording.h"

#include <limits>

namespace online {

using com_to_meta_game::PlayerFrameInputs_s;

void Lockstep::start(std::shared_ptr<SteppedGame> newGame)
{
    game = std::move(newGame);
    currentFrame = {};
    currentFrame.sentFrame = -1;
}

void Lockstep::stop()
{
    game.reset();
}

void Lockstep::step_offline(const FrameInputs& localInputs, int32_t playerCount)
{
    if (replay) record_replay_inputs(*replay, localInputs, playerCount);
    if (game) game->advance_one_frame(localInputs);
}

int32_t Lockstep::last_complete_frame(const LockstepSlots& slots) const
{
    int32_t frame = replay->MaxFrameCount();
    PlayerFrameInputs_s unused;
    // Walks back from the newest stored frame until no remote slot lacks its input. Frame 0 ends
    // the walk untested, so a result of 0 does not prove that its inputs are there.
    while (frame > 0) {
        bool complete = true;
        for (int32_t i = 0; i < replayPlayerCount && complete; ++i) {
            const LockstepSlot& slot = slots[static_cast<size_t>(i)];
            if (slot.hasController && !slot.isLocal && !replay->get_inputs(i, frame, unused)) complete = false;
        }
        if (complete) break;
        --frame;
    }
    return frame;
}

int64_t Lockstep::ping_in_ms(const OnlineFrame_s& frame) const
{
    return lockstep_timing::ping_in_ms(frame.localTimestamp, frame.lastRoundTripReceivedTimestamp, replay->stopwatchFrequency);
}

uint8_t Lockstep::target_latency() const
{
    int64_t largest = ping_in_ms(currentFrame);
    const List<OnlineFrame_s>& frames = replay->onlineFrameList;
    const int32_t count = frames.Count();
    // The current record counts as one of the 120, so 119 stored ones join it: with 500 records
    // the loop starts at 381.
    const int32_t first = count > lockstep_timing::targetLatencyWindow - 1 ? count - (lockstep_timing::targetLatencyWindow - 1) : 0;
    for (int32_t i = first; i < count; ++i) {
        const int64_t ping = ping_in_ms(frames[i]);
        if (ping > largest) largest = ping;
    }
    return lockstep_timing::target_latency_for_ping(largest);
}

void Lockstep::schedule(const LockstepSlots& slots, const FrameInputs& localInputs, int64_t now)
{
    _stepInputs = {};
    currentFrame.receivedAllInputsFrame = last_complete_frame(slots);
    currentFrame.localTimestamp = now;
    currentFrame.targetLatency = target_latency();
    currentFrame.sentFrame =
        lockstep_timing::advance_send_frame(currentFrame.sentFrame, currentFrame.receivedAllInputsFrame, currentFrame.targetLatency);

    const bool neutral = !game || game->framesElapsed() < lockstep_timing::neutralFrameCount;
    PlayerFrameInputs_s stored;
    for (int32_t i = 0; i < replayPlayerCount; ++i) {
        const LockstepSlot& slot = slots[static_cast<size_t>(i)];
        if (!slot.isLocal || !slot.hasController) continue;
        // The send frame can stand still for a tick. Its input may already be with the peers, so a
        // stored one is kept; replacing it would let machines step the same frame with different
        // inputs.
        if (replay->get_inputs(i, currentFrame.sentFrame, stored)) continue;
        add_replay_input(*replay, i, currentFrame.sentFrame, neutral ? PlayerFrameInputs_s{} : localInputs[static_cast<size_t>(i)]);
    }
}

int32_t Lockstep::input_window(int32_t playerId, const List<PlayerFrameInputs_s>& window) const
{
    window.Clear();
    const int32_t first = lockstep_timing::first_sent_frame(currentFrame.sentFrame);
    PlayerFrameInputs_s input;
    for (int32_t frame = first; frame <= currentFrame.sentFrame; ++frame) {
        replay->get_inputs(playerId, frame, input);
        window.Add(input);
    }
    return first;
}

bool Lockstep::gather_step_inputs(const LockstepSlots& slots)
{
    const int32_t frame = game->framesElapsed();
    for (int32_t i = 0; i < replayPlayerCount; ++i) {
        if (!slots[static_cast<size_t>(i)].hasController) continue;
        // A miss leaves the array half filled, and step_online then does not use it. Slots without
        // a controller keep the cleared record from schedule.
        if (!replay->get_inputs(i, frame, _stepInputs[static_cast<size_t>(i)])) return false;
    }
    return true;
}

void Lockstep::step_online(const LockstepSlots& slots)
{
    currentFrame.simulationUpdateCount = 0;
    while (game && gather_step_inputs(slots)) {
        game->advance_one_frame(_stepInputs);
        if (currentFrame.simulationUpdateCount < std::numeric_limits<uint8_t>::max()) ++currentFrame.simulationUpdateCount;
        currentFrame.displayedFrame = game->framesElapsed();
        if (!lockstep_timing::should_step_again(currentFrame.sentFrame, currentFrame.displayedFrame, currentFrame.targetLatency,
                                                currentFrame.simulationUpdateCount))
            break;
    }
    // Added even when no step was possible, since target_latency reads the pings of these records.
    replay->onlineFrameList.Add(currentFrame);
}

void Lockstep::store_received(int32_t playerId, int32_t firstFrameId, const List<PlayerFrameInputs_s>& inputs,
                              int64_t sentTimestamp, int64_t receivedTimestamp)
{
    if (playerId < 0 || playerId >= replayPlayerCount) throw ArgumentOutOfRangeException("playerId");
    // Subtracting from the limit keeps the test itself from overflowing.
    if (firstFrameId < 0 || inputs.Count() > std::numeric_limits<int32_t>::max() - firstFrameId)
        throw ArgumentOutOfRangeException("firstFrameId");
    // Storing comes first: if it throws, the counters below keep their values.
    add_replay_inputs(*replay, playerId, firstFrameId, inputs);
    currentFrame.noInputReceivedDuration = 0;
    if (sentTimestamp > currentFrame.lastReceivedTimestamp) currentFrame.lastReceivedTimestamp = sentTimestamp;
    // An echo of a time this machine has not reached yet cannot be its own:
    // it would make the ping negative (or, later, far too small).
    if (receivedTimestamp > currentFrame.lastRoundTripReceivedTimestamp && receivedTimestamp <= currentFrame.localTimestamp)
        currentFrame.lastRoundTripReceivedTimestamp = receivedTimestamp;
}

}  // namespace online
