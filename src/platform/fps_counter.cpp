/*
 * Averages the frame rate over blocks of frames, reading the clock at the first update and at the
 * end of each block.
 */
#include "platform/fps_counter.h"

#include <algorithm>

FpsCounter utils::fpsCounter;

FpsCounter::FpsCounter()
    : FpsCounter([] { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()); })
{
}

FpsCounter::FpsCounter(Clock clock) : _clock(std::move(clock)) {}

void FpsCounter::update()
{
    if (!_timerStart) _timerStart = _clock();
    if (++frames < framesPerMeasure) return;
    const std::chrono::nanoseconds now = _clock();
    // Whole milliseconds, at least one: a burst of frames never divides by zero.
    const int64_t milliseconds = std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(now - *_timerStart).count());
    // 31 frames in 500 ms give 62.
    _fpsRate = static_cast<float>(frames * 1000) / static_cast<float>(milliseconds);
    frames = 0;
    // Reuses the reading taken above, so no time is lost between two blocks.
    _timerStart = now;
    lastValueArray[lastValueRoot] = _fpsRate;
    lastValueRoot = (lastValueRoot + 1) % lastValueCount;
}
