/*
 * Computes the pacing numbers of a lockstep tick from time stamps and frame counts: the ping
 * becomes a target latency, which then helps decide whether the send frame moves and whether the
 * game steps again.
 */
#include "platform/online/lockstep_timing.h"

#include <cmath>
#include <limits>

namespace online::lockstep_timing {

int64_t ping_in_ms(int64_t localTimestamp, int64_t lastRoundTripReceivedTimestamp, int64_t frequency)
{
    if (frequency <= 0 || lastRoundTripReceivedTimestamp > localTimestamp) return 0;
    // The difference times 1000 can pass 64 bits, so it is worked out in 128.
    const __int128 ms = (static_cast<__int128>(localTimestamp) - lastRoundTripReceivedTimestamp) * 1000 / frequency;
    const int64_t largest = std::numeric_limits<int32_t>::max();
    return ms > largest ? largest : static_cast<int64_t>(ms);
}

uint8_t target_latency_for_ping(int64_t pingMs)
{
    if (pingMs <= 0) return 0;
    // Single precision as the pacing was tuned with; 375 ms gives 9, 376 ms 10.
    const float frames = static_cast<float>(pingMs) * 60.0f / 1000.0f / targetLatencyDivisor;
    const float latency = std::ceil(frames);
    if (!(latency < static_cast<float>(maxInputDelay))) return static_cast<uint8_t>(maxInputDelay);
    return static_cast<uint8_t>(latency);
}

int32_t advance_send_frame(int32_t sentFrame, int32_t receivedAllInputsFrame, uint8_t targetLatency)
{
    const int64_t lead = static_cast<int64_t>(sentFrame) - receivedAllInputsFrame;
    if (lead >= maxInputDelay) return sentFrame;
    // Sent 200, complete 194, latency 3: the lead of 6 holds the frame at 200, tick after tick,
    // until the lead is down to 3.
    if (lead <= targetLatency || sentFrame % correctionPeriod != 0) return sentFrame + 1;
    return sentFrame;
}

bool should_step_again(int32_t sentFrame, int32_t displayedFrame, uint8_t targetLatency, int32_t stepsThisTick)
{
    const int64_t behind = static_cast<int64_t>(sentFrame) - displayedFrame;
    if (behind >= maxInputDelay) return true;
    // Sent 100, displayed 94, latency 3: 6 behind is more than 4, so a first step is followed by a
    // second.
    return !(stepsThisTick >= 2 || behind <= targetLatency + 1 || sentFrame % correctionPeriod != 0);
}

}  // namespace online::lockstep_timing
