#pragma once
// The performance counter the frame pacing and the timing lines read: a
// monotonic count of `frequency` units per second. The program's counter is
// the system's monotonic clock in nanoseconds; tests put a scripted one in
// its place (only before the frame loop runs).
//
// convert_to_ms: a duration in counter units as milliseconds with two
// decimals: units x 100,000 / frequency (integer), written with at least 8
// digits, a "." before the last two and "ms" after ("000001.50ms" for
// 1.5 ms). Computed in 128 bits, so no duration overflows it.
//
// Threads: reading the counter is safe anywhere; replacing it is not.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct PerformanceCounter {
    int64_t frequency = 1000000000;
    std::function<int64_t()> read;
};

PerformanceCounter& performance_counter();
inline int64_t read_performance_counter()
{
    return performance_counter().read();
}

std::string convert_to_ms(int64_t counterTicks);

}  // namespace platform
