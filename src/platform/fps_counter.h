#pragma once
// FpsCounter: the frame-rate counter that the frame-rate overlay draws. Each
// update() counts a frame; on the 31st counted frame the rate becomes frames
// x 1000 / the whole milliseconds since the last measurement (at least one),
// the count and the stopwatch start again, and the rate goes into a ring of
// the last 64 rates (lastValueArray at lastValueRoot, which then advances and
// wraps from 63 to 0). The stopwatch starts at the first update.
//
// The clock is steady time unless a test injects its own.
// utils::fpsCounter is the one instance of the process, made during static
// initialisation. Like everything the frame loop owns, it is read and
// changed on the main thread only.

#include "core/array.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class FpsCounter {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    static constexpr int32_t lastValueCount = 64;
    static constexpr int32_t framesPerMeasure = 31;

    FpsCounter();
    explicit FpsCounter(Clock clock);

    float FpsRate() const { return _fpsRate; }
    void set_FpsRate(float value) { _fpsRate = value; }
    void update();

    Array<float> lastValueArray = Array<float>(lastValueCount);
    int32_t lastValueRoot = 0;
    int32_t frames = 0;

private:
    Clock _clock;
    std::optional<std::chrono::nanoseconds> _timerStart;
    float _fpsRate = 0;
};

namespace utils {

extern FpsCounter fpsCounter;

}  // namespace utils
