#pragma once
// The GUI's wall clock: the local date and time in 100-ns ticks, which the
// blinks, highlights, wiggles and validation flashes read so that their
// phase does not depend on how often a tree updates and blinks on different
// screens run in step. `now` is replaceable (tests set a tick count, so half
// a second is exact); the text texture cache ages its textures on the same
// clock by default.
//
// The phase of a tick count: its milliseconds masked to their low 20 bits,
// in seconds, so it wraps every 1,048,576 ms. The blink factor of a
// (frequency, depth, sharpness) vector: 1 for depth 0, else
// 1 - (pow_signed(sin(phase x 2 pi x frequency), sharpness) x 0.5 + 0.5) x depth.
//
// Main thread only; nothing allocates.

#include "core/vec3.h"

#include <cstdint>
#include <functional>

namespace gui_wall_clock {

// The local date and time in 100-ns ticks (the default reads the system clock).
extern std::function<int64_t()> now;
int64_t local_time_ticks();

float phase_seconds(int64_t ticks);
// The phase of the clock now.
float phase_seconds();
float blink_factor(Vec3 blink);
// The sine of an angle in radians (evaluated in double, rounded to float),
// keeping the last angle asked and its sine: each kind that blinks, pulses
// or wiggles has one per thread, as its nodes that started together ask for
// the same angle in one update.
class KeptSine {
public:
    float operator()(float angle);

private:
    // Compared as bits: -0 has a sine of its own (-0).
    uint32_t _angle = 0;
    float _sine = 0.0f;
};

}  // namespace gui_wall_clock
