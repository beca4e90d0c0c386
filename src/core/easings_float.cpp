/*
 * Maps progress t, meant to run from 0 to 1, to eased progress in single precision. Each curve is
 * a pure function without shared mutable state, and the dispatcher at the end picks one by kind.
 * No curve clamps t, so a caller that overshoots gets the formula's own continuation. The in-out
 * curves switch formula at t = 0.5, where both halves must give 0.5 or the motion jumps.
 */
#include "core/easings.h"

#include "core/utils_math.h"

namespace easings {
namespace {

// With this value the sine is 1 at t = 1 (13 pi / 2 is three full turns and a quarter), so the
// elastic ease-in ends at 1.
constexpr float elasticFrequency = 20.420353f;  // 13 pi / 2

float power_of_two(float exponent)
{
    return math::pow(2.0f, exponent);
}

float fifth_power(float f)
{
    return f * f * f * f * f;
}

}  // namespace

float linear(float t)
{
    return t;
}

float ease_in(float t)
{
    return t * t;
}

float ease_out(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

float smooth(float t)
{
    return (t * t) * (3.0f - t * 2.0f);
}

float quadratic_ease_in(float t)
{
    return t * t;
}

float quadratic_ease_out(float t)
{
    // Equals 1 - (1 - t)^2, the curve of ease_out: t = 0.5 gives 0.75.
    return -(t * (t - 2.0f));
}

float quadratic_ease_in_out(float t)
{
    if (t < 0.5f) return t * (t * 2.0f);
    // Meets the first half at t = 0.5: 2 - 0.5 - 1 = 0.5.
    return t * 4.0f + (t * -2.0f * t) - 1.0f;
}

float cubic_ease_in(float t)
{
    return t * (t * t);
}

float cubic_ease_out(float t)
{
    const float f = t - 1.0f;
    return f * (f * f) + 1.0f;
}

float cubic_ease_in_out(float t)
{
    if (t < 0.5f) return t * (t * 4.0f * t);
    // f runs from -1 to 0 over the second half; t = 0.75 gives f = -0.5 and 0.5 * -0.125 + 1 =
    // 0.9375.
    const float f = t * 2.0f - 2.0f;
    return f * (f * 0.5f * f) + 1.0f;
}

float quartic_ease_in(float t)
{
    return t * t * t * t;
}

float quartic_ease_out(float t)
{
    const float f = t - 1.0f;
    // The factor 1 - t is -f, which makes the product -f^4; an even power needs this sign change
    // to approach 1 from below.
    return (f * f * f) * (1.0f - t) + 1.0f;
}

float quartic_ease_in_out(float t)
{
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float f = t - 1.0f;
    return f * (f * -8.0f * f * f) + 1.0f;
}

float quintic_ease_in(float t)
{
    return fifth_power(t);
}

float quintic_ease_out(float t)
{
    return fifth_power(t - 1.0f) + 1.0f;
}

float quintic_ease_in_out(float t)
{
    if (t < 0.5f) return 16.0f * fifth_power(t);
    // The odd power keeps the sign of its argument, so no sign change is needed: at t = 0.5 this
    // is 0.5 * -1 + 1 = 0.5.
    return 0.5f * fifth_power(t * 2.0f - 2.0f) + 1.0f;
}

float sine_ease_in(float t)
{
    return math::sin((t - 1.0f) * math::half_pi) + 1.0f;
}

float sine_ease_out(float t)
{
    return math::sin(t * math::half_pi);
}

float sine_ease_in_out(float t)
{
    return (1.0f - math::cos(t * math::pi)) * 0.5f;
}

float circular_ease_in(float t)
{
    // Beyond t = 1 the value under the root turns negative.
    return 1.0f - math::sqrt(1.0f - t * t);
}

float circular_ease_out(float t)
{
    return math::sqrt((2.0f - t) * t);
}

float circular_ease_in_out(float t)
{
    if (t < 0.5f) return (1.0f - math::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
    const float u = t * 2.0f;
    // u runs from 1 to 2 here, taking the root from 0 to 1 and the result from 0.5 to 1.
    return (math::sqrt(-(u - 3.0f) * (u - 1.0f)) + 1.0f) * 0.5f;
}

float exponential_ease_in(float t)
{
    // The power alone would start at 2^-10, about 0.001, instead of 0.
    if (t == 0.0f) return t;
    return power_of_two((t - 1.0f) * 10.0f);
}

float exponential_ease_out(float t)
{
    // The power alone would stop at about 0.999, short of 1.
    if (t == 1.0f) return 1.0f;
    return 1.0f - power_of_two(t * -10.0f);
}

float exponential_ease_in_out(float t)
{
    // Both ends need the exact value, for the same reason as in the one-sided curves.
    if (t == 0.0f || t == 1.0f) return t;
    if (t < 0.5f) return 0.5f * power_of_two(t * 20.0f - 10.0f);
    return -0.5f * power_of_two(t * -20.0f + 10.0f) + 1.0f;
}

float elastic_ease_in(float t)
{
    return math::sin(t * elasticFrequency) * power_of_two((t - 1.0f) * 10.0f);
}

float elastic_ease_out(float t)
{
    // At t = 0 the sine is -1 and the power 1, so the curve starts at 0; the shrinking power then
    // damps the swings around 1.
    return math::sin((t + 1.0f) * -elasticFrequency) * power_of_two(t * -10.0f) + 1.0f;
}

float elastic_ease_in_out(float t)
{
    const float u = t * 2.0f;
    if (t < 0.5f) return 0.5f * math::sin(u * elasticFrequency) * power_of_two((u - 1.0f) * 10.0f);
    const float f = u - 1.0f;
    // Half of elastic_ease_out(f) plus 0.5, with the 0.5 folded into the constant 2.
    return (math::sin((f + 1.0f) * -elasticFrequency) * power_of_two(f * -10.0f) + 2.0f) * 0.5f;
}

float back_ease_in(float t)
{
    // Dips below 0 before rising: t = 0.5 gives 0.125 - 0.5 = -0.375.
    return t * t * t - t * math::sin(t * math::pi);
}

float back_ease_out(float t)
{
    const float f = 1.0f - t;
    // back_ease_in mirrored through both axes, so it overshoots 1: t = 0.5 gives 1.375.
    return 1.0f - (f * f * f - f * math::sin(f * math::pi));
}

float back_ease_in_out(float t)
{
    const float u = t * 2.0f;
    if (t < 0.5f) return (u * u * u - u * math::sin(u * math::pi)) * 0.5f;
    const float f = 1.0f - (u - 1.0f);
    return (1.0f - (f * f * f - f * math::sin(f * math::pi))) * 0.5f + 0.5f;
}

float bounce_ease_in(float t)
{
    // Mirrors the ease-out, which holds the only copy of the bounce pieces.
    return 1.0f - bounce_ease_out(1.0f - t);
}

float bounce_ease_out(float t)
{
    // Four parabolas that meet at height 1, at t = 4/11, 8/11 and 0.9; the last also ends at 1.
    // Changing a limit or a coefficient alone opens a jump between pieces.
    if (t < 4.0f / 11.0f) return (t * 121.0f * t) / 16.0f;
    if (t < 8.0f / 11.0f) return 363.0f / 40.0f * t * t - 99.0f / 10.0f * t + 17.0f / 5.0f;
    if (t < 0.9f) return 4356.0f / 361.0f * t * t - 35442.0f / 1805.0f * t + 16061.0f / 1805.0f;
    return 54.0f / 5.0f * t * t - 513.0f / 25.0f * t + 268.0f / 25.0f;
}

float bounce_ease_in_out(float t)
{
    if (t < 0.5f) return bounce_ease_in(t * 2.0f) * 0.5f;
    return bounce_ease_out(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}

float interpolate(float t, CurveKeyTypeEnum kind)
{
    using K = CurveKeyTypeEnum;
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // that lacks a case.
    switch (kind) {
    case K::once:
    case K::hold: return 0.0f;
    case K::linear: return linear(t);
    case K::easeIn: return ease_in(t);
    case K::easeOut: return ease_out(t);
    case K::smooth: return smooth(t);
    case K::quadraticEaseInOut: return quadratic_ease_in_out(t);
    case K::cubicEaseIn: return cubic_ease_in(t);
    case K::cubicEaseOut: return cubic_ease_out(t);
    case K::cubicEaseInOut: return cubic_ease_in_out(t);
    case K::quarticEaseIn: return quartic_ease_in(t);
    case K::quarticEaseOut: return quartic_ease_out(t);
    case K::quarticEaseInOut: return quartic_ease_in_out(t);
    case K::quinticEaseIn: return quintic_ease_in(t);
    case K::quinticEaseOut: return quintic_ease_out(t);
    case K::quinticEaseInOut: return quintic_ease_in_out(t);
    case K::sineEaseIn: return sine_ease_in(t);
    case K::sineEaseOut: return sine_ease_out(t);
    case K::sineEaseInOut: return sine_ease_in_out(t);
    case K::circularEaseIn: return circular_ease_in(t);
    case K::circularEaseOut: return circular_ease_out(t);
    case K::circularEaseInOut: return circular_ease_in_out(t);
    case K::exponentialEaseIn: return exponential_ease_in(t);
    case K::exponentialEaseOut: return exponential_ease_out(t);
    case K::exponentialEaseInOut: return exponential_ease_in_out(t);
    case K::elasticEaseIn: return elastic_ease_in(t);
    case K::elasticEaseOut: return elastic_ease_out(t);
    case K::elasticEaseInOut: return elastic_ease_in_out(t);
    case K::backEaseIn: return back_ease_in(t);
    case K::backEaseOut: return back_ease_out(t);
    case K::backEaseInOut: return back_ease_in_out(t);
    case K::bounceEaseIn: return bounce_ease_in(t);
    case K::bounceEaseOut: return bounce_ease_out(t);
    case K::bounceEaseInOut: return bounce_ease_in_out(t);
    case K::count: break;
    }
    // Reached for count and for values outside the enumeration.
    return 0.0f;
}

}  // namespace easings
