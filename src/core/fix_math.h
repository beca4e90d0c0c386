#pragma once
// The fixed-point functions and scalar helpers of math: square roots, sine,
// cosine and tangent in degrees and radians, powers, and the small helpers
// the simulation uses to clamp, interpolate and damp Fix values. All products
// and quotients are the Fix operations, so results are bit-identical on every
// machine; overflow wraps in 32 bits like Fix itself.
//
// Cost: integer arithmetic and table reads, no allocation, no floating point.
// Errors: those of the Fix functions they call (see fix.h); the damping and
// cursor helpers test for zero distances first and never divide by zero.
// Thread-safety: pure functions, any thread.

#include "core/fix.h"

#include <cstdint>

namespace math {

// Integer square root of n below 2^50; from 2^50 up the root saturates at 2^25.
uint64_t sqrt_ulong(uint64_t n);
inline Fix sqrt(Fix x) { return Fix::Sqrt(x); }

inline Fix cos_degrees(Fix a) { return Fix::cos_degrees(a); }
inline Fix sin_degrees(Fix a) { return Fix::sin_degrees(a); }
inline Fix tan_degrees(Fix a) { return Fix::tan_degrees(a); }
// The angle converted with (a * 180) / pi in Fix arithmetic first, so it
// carries the error of pi and of both roundings.
Fix cos_radians(Fix a);
Fix sin_radians(Fix a);

// b to the power p. A negative base with a fractional exponent raises the
// error of Fix::Log2; results beyond the Fix range wrap.
Fix pow(Fix b, Fix p);
inline Fix exp(Fix x) { return pow(Fix::e, x); }

// The nearest of the eight directions (multiples of pi / 4) to the angle a,
// in radians.
Fix get_closest_8_dir_angle_radians(Fix a);

// The negation wraps: abs(MinValue) is MinValue.
inline Fix abs(Fix x) { return x < 0 ? -x : x; }
inline Fix sign(Fix x) { return x < 0 ? Fix::from_int(-1) : (x > 0 ? Fix::One : Fix::Zero); }
inline Fix sign_not_zero(Fix x) { return x < 0 ? Fix::from_int(-1) : Fix::One; }
inline Fix min(Fix a, Fix b) { return a < b ? a : b; }
inline Fix max(Fix a, Fix b) { return a > b ? a : b; }
inline Fix min(Fix a, Fix b, Fix c) { return min(min(a, b), c); }
inline Fix max(Fix a, Fix b, Fix c) { return max(max(a, b), c); }
inline int64_t min(int64_t a, int64_t b) { return a < b ? a : b; }
inline Fix clamp(Fix x, Fix min, Fix max) { return x < min ? min : (x > max ? max : x); }
inline Fix clamp_magnitude(Fix x, Fix max) { return abs(x) < max ? x : sign(x) * max; }
inline Fix lerp(Fix a, Fix b, Fix t) { return (b - a) * t + a; }
// Where x lies between min and max, as 0..1; 0 when max = min.
inline Fix clamp_and_get_cursor(Fix x, Fix min, Fix max)
{
    if (max == min || x < min) return Fix::Zero;
    if (x > max) return Fix::One;
    return (x - min) / (max - min);
}
// b when the signs differ; otherwise the larger magnitude with a's sign.
inline Fix increase_in_same_direction(Fix a, Fix b)
{
    if (sign(a) != sign(b)) return b;
    return sign(a) * max(abs(a), abs(b));
}
inline int32_t floor_to_int(Fix x) { return static_cast<int32_t>(Fix::Floor(x)); }
inline int32_t ceiling_to_int(Fix x) { return static_cast<int32_t>(Fix::Ceiling(x)); }
// Halves go to the ceiling.
inline int32_t closest_int(Fix x)
{
    const Fix f = Fix::Floor(x), c = Fix::Ceiling(x);
    return static_cast<int32_t>(abs(c - x) <= abs(f - x) ? c : f);
}
// A move of step toward target, landing on it when nearer than step.
inline Fix linear_damping(Fix value, Fix target, Fix step)
{
    if (step <= 0) return value;
    const Fix d = abs(value - target);
    if (d == 0 || d < step) return target;
    return value + ((target - value) * step) / d;
}
// A move of the fraction factor of the way to target, at most maxStep.
inline Fix damping_with_max_speed(Fix value, Fix target, Fix factor, Fix maxStep)
{
    return linear_damping(value, value + (target - value) * factor, maxStep);
}

} // namespace math
