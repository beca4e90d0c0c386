/*
 * Turns elapsed counter time into whole logic ticks, keeping what is owed between calls in the one
 * PacingState. A call runs one to three ticks, and tick() runs only after the time it uses up has
 * been subtracted or cleared.
 */
#include "platform/main_loop.h"

#include "persistence/background_loading.h"
#include "framework/data_folders.h"
#include "framework/performance_counter.h"
#include "framework/platform_memory.h"

namespace platform {

PacingState& pacing()
{
    static PacingState state{performance_counter().frequency / 60};
    return state;
}

void main_loop_update(const std::function<void()>& tick)
{
    asset_cache::update_on_main_thread(true);

    PacingState& s = pacing();
    const auto accumulate = [&s] {
        const int64_t now = read_performance_counter();
        s.frameAccumulator += now - s.previousFrameStartTime;
        s.previousFrameStartTime = now;
    };
    if (!s.started) {
        // Without this first reading, accumulate() would count from zero and owe the counter's
        // whole value.
        s.previousFrameStartTime = read_performance_counter();
        s.started = true;
    }
    accumulate();
    while (s.frameAccumulator < s.targetFrameDuration) accumulate();
    const int64_t waitEnd = s.previousFrameStartTime;

    if (uses_development_data_folder() && ++s.memoryDisplayTimer > 300) {
        s.memoryDisplayTimer = 0;
        print_total_memory_line();
    }

    s.frameAccumulator -= s.targetFrameDuration;
    ++s.ticksRun;
    tick();
    if (s.frameAccumulator < s.targetFrameDuration) return;
    s.frameAccumulator -= s.targetFrameDuration;
    ++s.ticksRun;
    tick();
    if (s.frameAccumulator < s.targetFrameDuration) return;
    // With 3.5 ticks still owed here, owed is 3: the third tick runs and 2 count as dropped, or
    // all 3 when too late; the half is cleared uncounted.
    const int64_t owed = s.frameAccumulator / s.targetFrameDuration;
    s.frameAccumulator = 0;
    if (read_performance_counter() - waitEnd <= s.targetFrameDuration) {
        ++s.ticksRun;
        s.ticksDropped += owed - 1;
        tick();
    } else {
        s.ticksDropped += owed;
    }
}

}  // namespace platform
