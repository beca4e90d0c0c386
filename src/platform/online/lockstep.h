#pragma once
// Lockstep: the input store, counters and stepping of one machine's game.
// Every machine steps frame F only when every player's input of frame F is
// known. Each tick it schedules its local players' inputs a few frames ahead
// of the frame it steps (the input delay, adapted to the round trip), sends
// the last 22 scheduled frames of each local player, and stores what its
// peers send; the inputs live in the replay record being made, so the store
// is also the recording. Offline the same object steps once per tick.
//
// The session (platform/online/online_session.h) owns the process's one
// Lockstep and turns its input windows into messages; a Lockstep itself
// knows nothing of slots, machines or the network, so tests can run several
// side by side.
//
// Online tick, in order: schedule (counters, latency, send frame, local
// inputs), input_window per local player (the message bodies), step_online.
// Received input messages go to store_received.
//
// Cost: after start nothing allocates while a game stays within the replay
// lists' capacity (ten minutes); input_window reuses the caller's list.
// Threads: the main thread.

#include "platform/online/stepped_game.h"
#include "schema/replay_data.h"

#include <array>
#include <cstdint>
#include <memory>

namespace online {

// What the lockstep needs of a player slot this tick.
struct LockstepSlot {
    bool hasController = false;
    bool isLocal = false;
};
using LockstepSlots = std::array<LockstepSlot, 4>;

class Lockstep {
public:
    std::shared_ptr<ReplayData> replay;  // the input store: the replay being recorded
    std::shared_ptr<SteppedGame> game;   // none outside a game
    OnlineFrame_s currentFrame{};

    // A new game: counters zero, send frame -1.
    void start(std::shared_ptr<SteppedGame> newGame);
    void stop();

    // Offline: the inputs of the first playerCount slots appended to the
    // replay, then one step with all four.
    void step_offline(const FrameInputs& localInputs, int32_t playerCount);

    // Online, first part of the tick (now: this machine's counter): the last
    // complete frame, the target latency, the send frame, and the local
    // players' inputs stored at the send frame (neutral while the game has
    // stepped fewer than 3 frames).
    void schedule(const LockstepSlots& slots, const FrameInputs& localInputs, int64_t now);
    // The stored inputs of a player from the first frame of the send window
    // to the send frame (a frame not stored reads neutral) into window, which
    // is cleared first; returns that first frame.
    int32_t input_window(int32_t playerId, const List<com_to_meta_game::PlayerFrameInputs_s>& window) const;
    // Online, last part of the tick: steps while every slot with a controller
    // has its input of the next frame and the pace allows, then appends the
    // tick's counters to the replay.
    void step_online(const LockstepSlots& slots);

    // A peer's inputs of a player from firstFrameId on, with its time
    // stamps, all or nothing. Raises the replay's storing errors and ArgumentOutOfRangeException for a player outside 0..3, a
    // negative first frame or a window past the largest frame.
    void store_received(int32_t playerId, int32_t firstFrameId, const List<com_to_meta_game::PlayerFrameInputs_s>& inputs,
                        int64_t sentTimestamp, int64_t receivedTimestamp);
    // A tick in a running game, online and unpaused.
    void count_tick_without_input() { ++currentFrame.noInputReceivedDuration; }

    // PingInMs of a frame record, with the replay's counter frequency.
    int64_t ping_in_ms(const OnlineFrame_s& frame) const;

private:
    FrameInputs _stepInputs{};
    int32_t last_complete_frame(const LockstepSlots& slots) const;
    uint8_t target_latency() const;
    bool gather_step_inputs(const LockstepSlots& slots);
};

}  // namespace online
