#pragma once
// The lockstep's pacing rules as plain integer functions: the input delay
// aimed at from the measured round trip, how far the send frame may run
// ahead of the last frame whose inputs are all known, and when a tick steps
// once more to catch up. The online step (lockstep.h) applies them once per
// tick; they keep no state and allocate nothing.
//
// Threads: any.

#include <cstdint>

namespace online::lockstep_timing {

inline constexpr int32_t maxInputDelay = 10;      // frames the send frame may lead the last complete frame
inline constexpr int32_t targetLatencyWindow = 120;  // frame records whose ping counts
inline constexpr float targetLatencyDivisor = 2.5f;
inline constexpr int32_t sendWindow = 22;          // frames repeated in every input message
inline constexpr int32_t correctionPeriod = 100;   // every 100th frame the pace may give or take a frame
inline constexpr int32_t neutralFrameCount = 3;    // states that have counted fewer frames schedule neutral inputs

// Milliseconds between this machine's counter now and the latest of its own
// counter values a peer echoed back (64-bit integer arithmetic). An echo
// later than now, or a frequency of 0 or less, gives 0; a result beyond the
// 32-bit range is held at its largest value.
int64_t ping_in_ms(int64_t localTimestamp, int64_t lastRoundTripReceivedTimestamp, int64_t frequency);

// ceil(ping x 60 / 1000 / 2.5) in single precision, held to 0..10 (a
// negative ping gives 0, so a wrong clock never wraps the byte).
uint8_t target_latency_for_ping(int64_t pingMs);

// The send frame of this tick: one further while it leads the last complete
// frame by less than 10, unless it already leads by more than the target
// latency and sits on a multiple of 100 (where the pace gives a frame back).
int32_t advance_send_frame(int32_t sentFrame, int32_t receivedAllInputsFrame, uint8_t targetLatency);

// After a step that left the stepped state at displayedFrame: whether this
// tick steps once more (inputs permitting). Ten or more frames behind the
// send frame it always does; otherwise only a first step on a multiple of 100
// that is still more than targetLatency + 1 behind.
bool should_step_again(int32_t sentFrame, int32_t displayedFrame, uint8_t targetLatency, int32_t stepsThisTick);

// The first frame an input message sent at sentFrame carries (the window of
// the last 22 frames, never before frame 0).
inline int32_t first_sent_frame(int32_t sentFrame)
{
    const int32_t first = sentFrame - (sendWindow - 1);
    return first < 0 ? 0 : first;
}

// Whether an input message of `count` inputs from firstFrameId stays within
// what the lockstep can ever need of a peer: a peer's send frame leads the
// last frame it knows all inputs of by at most maxInputDelay, and it knows
// this machine's inputs only up to this machine's send frame (or, on a
// machine without players, the last frame it knows all inputs of itself):
// the message ends at most maxInputDelay frames past that reference; a send
// window more is slack for the counters' tick of difference.
inline bool within_lockstep_window(int32_t firstFrameId, int32_t count, int32_t sentFrame, int32_t receivedAllInputsFrame)
{
    int32_t reference = sentFrame > receivedAllInputsFrame ? sentFrame : receivedAllInputsFrame;
    if (reference < 0) reference = 0;
    const int64_t last = int64_t{firstFrameId} + count - 1;
    return last <= int64_t{reference} + maxInputDelay + sendWindow;
}

}  // namespace online::lockstep_timing
