#pragma once
// The frame pacing of the logic: main_loop_update runs the 60 Hz logic tick
// inside the framework's variable-rate update, on the performance counter.
//
// Each call: the asset cache finishes its work queued for the main thread;
// the counter time since the previous reading is added to what the logic is
// owed, reading again (a busy wait, no sleep) until at least one tick
// (frequency / 60, integer) is owed; then one tick runs, a second when
// another whole tick is still owed, and when time is still owed after that it
// is dropped and a third tick runs only if no more than one tick of time
// has passed since the reading that ended the wait. The first call owes
// nothing from before it (the loop starts counting there).
//
// In development mode (a development data folder) every 301st call prints
// the total-memory line.
//
// Counts of ticks run and of whole ticks dropped are kept for the end-of-run
// summary. Threads: the main thread only.

#include <cstdint>
#include <functional>

namespace platform {

struct PacingState {
    int64_t targetFrameDuration = 0;
    int64_t previousFrameStartTime = 0;
    int64_t frameAccumulator = 0;
    int32_t memoryDisplayTimer = 0;
    bool started = false;
    int64_t ticksRun = 0;
    int64_t ticksDropped = 0;
};

// The pacing state of the process (its target from the counter's frequency).
PacingState& pacing();

void main_loop_update(const std::function<void()>& tick);

}  // namespace platform
