/*
 * Supplies the time that drives GUI animation: system time is shifted to local time, cut down to a
 * short wrapping phase, and turned into a brightness-like factor through a sine. Everything reads
 * the clock through now, so replacing it moves the phase and the blinks together.
 */
#include "gui/gui_wall_clock.h"

#include "core/utils_math.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <ctime>

namespace gui_wall_clock {

int64_t local_time_ticks()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // Blinking nodes ask several times a frame: the time zone's offset is
    // looked up once a second (it changes only on a whole second).
    thread_local std::time_t offsetSecond = -1;
    thread_local int64_t offset = 0;
    if (seconds != offsetSecond) {
        std::tm local{};
        localtime_r(&seconds, &local);
        offset = static_cast<int64_t>(local.tm_gmtoff);
        offsetSecond = seconds;
    }
    // Uses the same clock reading as the offset lookup, so both describe one instant. An offset of
    // 3600 seconds adds 36,000,000,000 ticks.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return ticks + offset * 10'000'000;
}

std::function<int64_t()> now = local_time_ticks;

float phase_seconds(int64_t ticks)
{
    const int64_t ms = ticks / 10000;
    return static_cast<float>(ms & 0xfffff) / 1000.0f;
}

float phase_seconds()
{
    return phase_seconds(now());
}

float blink_factor(Vec3 blink)
{
    if (blink.y == 0.0f) return 1.0f;
    const float angle = phase_seconds() * 6.2831855f * blink.x;
    thread_local KeptSine sine;
    const float s = sine(angle);
    const float u = math::pow_signed(s, blink.z);
    // Maps u from -1..1 to 1 down to 1 - blink.y.
    return 1.0f - (u * 0.5f + 0.5f) * blink.y;
}

float KeptSine::operator()(float angle)
{
    const uint32_t bits = std::bit_cast<uint32_t>(angle);
    // The initial pair, angle 0 and sine 0, is already correct, so no first-use flag is needed.
    if (bits != _angle) {
        _angle = bits;
        _sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    }
    return _sine;
}

}  // namespace gui_wall_clock
