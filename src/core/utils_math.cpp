/*
 * Computes scalar arithmetic in free functions that share no state. Float roots, rounding and
 * trigonometry are forwarded to float_math, while damping, cursors, integer powers and comparisons
 * are worked out here. Richer functions are layered on simpler ones: capped damping feeds
 * linear_damping, and pow_signed calls pow. Where signed arithmetic could overflow, negation and
 * powers go through unsigned types, whose wrapping is defined.
 */
#include "core/utils_math.h"

#include "core/exceptions.h"
#include "core/float_math.h"

#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

namespace math {
namespace {

void check_division(int32_t a, int32_t b)
{
    // Both cases are undefined for the built-in operators, so callers must run this before / or %.
    if (b == 0) throw DivideByZeroException();
    if (b == -1 && a == std::numeric_limits<int32_t>::min()) throw OverflowException();
}

// a^n modulo 2^bits by squaring: the same wrapped value as n - 1 successive
// multiplications, without their cost for large n.
template <class Unsigned>
Unsigned wrapped_power(Unsigned a, uint32_t n)
{
    Unsigned result = 1;
    while (n != 0) {
        // Each set bit of n multiplies in the matching square: for 3^5 (binary 101) result goes 3,
        // 3, 243 while a goes 9, 81.
        if (n & 1u) result = static_cast<Unsigned>(result * a);
        a = static_cast<Unsigned>(a * a);
        n >>= 1;
    }
    return result;
}

template <class Signed>
Signed integer_power(Signed a, int32_t n)
{
    using Unsigned = std::make_unsigned_t<Signed>;
    if (n == 0) return 1;
    // Negating as unsigned gives 2147483648 for the most negative n, where plain -n would
    // overflow.
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    const auto power = static_cast<Signed>(wrapped_power(static_cast<Unsigned>(a), magnitude));
    if (n > 0) return power;
    // Wrapping can produce this zero as well as a == 0: the 32-bit pow(2, -32) wraps 2^32 to 0 and
    // raises too.
    if (power == 0) throw DivideByZeroException();
    return static_cast<Signed>(1 / power);  // 1 / -1 is the only quotient that is not 0 or 1
}

}  // namespace

float sign(float value)
{
    if (value > 0.0f) return 1.0f;
    if (value < 0.0f) return -1.0f;
    return 0.0f;
}

int32_t sign(int32_t value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The most negative value is outside the contract; it wraps to itself here.
int32_t abs(int32_t value)
{
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int64_t abs(int64_t value)
{
    return value < 0 ? static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(value)) : value;
}

uint32_t distance(uint32_t a, uint32_t b)
{
    return a > b ? a - b : b - a;
}

float sqrt(float value)
{
    return float_math::sqrt(value);
}

float floor(float value)
{
    return float_math::floor(value);
}

float ceiling(float value)
{
    return float_math::ceil(value);
}

float sin(float radians)
{
    return float_math::sin(radians);
}

float cos(float radians)
{
    return float_math::cos(radians);
}

float log10(float value)
{
    return static_cast<float>(std::log10(static_cast<double>(value)));
}

int32_t floor_to_int(float value)
{
    // Truncation alone goes toward zero: -2.5 must become -3 first, or the result would be -2.
    return float_math::truncate_to_int32(float_math::floor(value));
}

int32_t ceiling_to_int(float value)
{
    return float_math::truncate_to_int32(float_math::ceil(value));
}

int32_t closest_int(float value)
{
    const float below = float_math::floor(value);
    // Comparing the fraction avoids adding 0.5, which in float would round 0.49999997 up to 1. An
    // exact half fails the test and takes the ceiling.
    if (value - below < 0.5f) return float_math::truncate_to_int32(below);
    return float_math::truncate_to_int32(float_math::ceil(value));
}

int32_t divide_floor(int32_t a, int32_t b)
{
    check_division(a, b);
    return a / b;
}

int32_t divide_ceiling(int32_t a, int32_t b)
{
    check_division(a, b);
    return a / b + (a % b != 0 ? 1 : 0);
}

float atan2(float x, float y)
{
    return float_math::atan2(y, x);
}

float deg_to_rad(float degrees)
{
    return degrees * deg_to_rad_factor;
}

float rad_to_deg(float radians)
{
    return radians * rad_to_deg_factor;
}

uint16_t add_no_overflow(uint16_t a, uint16_t b)
{
    // Summed in 32 bits so the excess is still visible: 65000 + 1000 is 66000 and gives 65535, not
    // the wrapped 464.
    const uint32_t sum = static_cast<uint32_t>(a) + b;
    return static_cast<uint16_t>(sum > 65535u ? 65535u : sum);
}

float lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

float lerp_angle(float, float, float)
{
    throw NotImplementedException();
}

bool approximately(float, float)
{
    throw NotImplementedException();
}

float damping(float current, float target, float a, float b)
{
    // A weighted mean, so a + b must not be zero: from 10 to 20 with a = 1 and b = 3 it gives
    // 12.5.
    return (current * b + target * a) / (a + b);
}

float damping(float current, float target, float a, float b, float k)
{
    // The damped value becomes the target of a limited step: if damping asks for 10 to 12.5 but a
    // * k is 2, the result is 12.
    return linear_damping(current, damping(current, target, a, b), a * k);
}

float linear_damping(float current, float target, float step)
{
    const float d = abs(current - target);
    if (step > d) return target;
    // Dividing by d leaves only the direction, so one expression moves both ways: from 10 to 4
    // with step 2 it gives 8.
    return current + ((target - current) * step) / d;
}

int32_t clamp(int32_t value, int32_t lo, int32_t hi)
{
    if (value < lo) return lo;
    if (hi < value) return hi;
    return value;
}

float clamp_and_get_cursor(float value, float a, float b)
{
    // Testing a == b first keeps the division below from a zero divisor and gives an empty range
    // 0, even for a value above it.
    if (a == b || value < a) return 0.0f;
    if (value > b) return 1.0f;
    return (value - a) / (b - a);
}

float get_cursor(float value, float a, float b)
{
    if (a == b) return 0.0f;
    return (value - a) / (b - a);
}

int32_t pow(int32_t a, int32_t n)
{
    return integer_power(a, n);
}

int64_t pow(int64_t a, int32_t n)
{
    return integer_power(a, n);
}

float pow(float a, float b)
{
    if (b == 0.0f) return 1.0f;
    // The double power by 1 gives its argument back exactly: no call into the library.
    if (b == 1.0f) return a;
    // Recurses once at most, as -b is positive. The reciprocal is taken of the already rounded
    // float, so the last bits can differ from a direct double power.
    if (b < 0.0f) return 1.0f / pow(a, -b);
    return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

float pow_signed(float a, float b)
{
    // Raising the magnitude avoids the NaN of a negative base with a fractional exponent; (-2, 2)
    // gives -4.
    return a < 0.0f ? -pow(-a, b) : pow(a, b);
}

int32_t log10(uint32_t value)
{
    int32_t digits = 0;
    // Counts the divisions by ten that leave something: 1000 leaves 100, 10, 1 and gives 3.
    for (uint32_t rest = value / 10; rest != 0; rest /= 10) ++digits;
    return digits;
}

int32_t log10(int32_t value)
{
    return log10(static_cast<uint32_t>(abs(value)));
}

float min(float a, float b)
{
    // A NaN on either side makes the test false and returns a, so rewriting it as a < b would
    // change results.
    return a > b ? b : a;
}

float min(float a, float b, float c)
{
    return min(min(a, b), c);
}

float min(float a, float b, float c, float d)
{
    return min(min(a, b, c), d);
}

float max(float a, float b)
{
    return a > b ? a : b;
}

// The longer forms replace the running result only when x > current, which
// differs from max(current, x) for NaN and for signed zeros.
float max(float a, float b, float c)
{
    // A NaN in a survives every later test: max(NaN, 1, 2) is NaN, whereas nesting the two-value
    // form would give 2.
    float result = a;
    if (b > result) result = b;
    if (c > result) result = c;
    return result;
}

float max(float a, float b, float c, float d)
{
    float result = max(a, b, c);
    if (d > result) result = d;
    return result;
}

int32_t min(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t max(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

uint32_t min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

uint32_t max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

int32_t min(int32_t a, int32_t b, int32_t c)
{
    return min(min(a, b), c);
}

int32_t max(int32_t a, int32_t b, int32_t c)
{
    return max(max(a, b), c);
}

int32_t max(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return max(max(a, b, c), d);
}

}  // namespace math
