/*
 * Computes sine and cosine by table lookup with interpolation, and arc functions by integer
 * rotation. Sine, cosine and the radian forms all reduce to CosRaw, while Atan, Asin and Acos
 * reduce to Atan2, which answers in degrees.
 */
#include "core/fix.h"
#include "core/fix_math.h"
#include "core/fix_tables.h"

namespace {

constexpr int32_t QUARTER_DEGREES_PER_TURN = 1440;
constexpr Fix DEGREES_90 = 90;
constexpr Fix DEGREES_180 = 180;

int32_t wrapping_sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

} // namespace

Fix Fix::CosRawLookup(int32_t i)
{
    using fix_tables::_quarterSine;
    // A negative index stands for the same angle a whole number of turns on.
    i %= QUARTER_DEGREES_PER_TURN;
    if (i < 0) i += QUARTER_DEGREES_PER_TURN;
    if (i < 360) return _quarterSine[360 - i];
    if (i < 720) return -_quarterSine[i - 360];
    if (i < 1080) return -_quarterSine[360 - (i - 720)];
    return _quarterSine[i - 1080];
}

// Splits the raw angle into a quarter-degree index (0x4000 raw each) and a remainder w, then
// blends the two neighbouring entries. At 10.125 degrees i is 40 and w is 0x2000, so both weigh
// the same.
Fix Fix::CosRaw(int32_t a)
{
    // The magnitude as unsigned: the angle -32768.0 degrees has one too
    // (2^31), and cosine is even.
    const uint32_t magnitude = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
    const int32_t i = static_cast<int32_t>(magnitude >> 14);
    const int64_t w = magnitude & 0x3FFF;
    if (w == 0) return CosRawLookup(i);
    // The products need 64 bits; 0x2000 is half the divisor and rounds the blend.
    const int64_t mixed = int64_t{CosRawLookup(i + 1).raw} * w + int64_t{CosRawLookup(i).raw} * (0x4000 - w) + 0x2000;
    return Fix(static_cast<int32_t>(mixed >> 14));
}

Fix Fix::cos_degrees(Fix a) { return CosRaw(a.raw); }
Fix Fix::sin_degrees(Fix a) { return CosRaw(wrapping_sub(a.raw, DEGREES_90.raw)); }
Fix Fix::tan_degrees(Fix a) { return sin_degrees(a) / cos_degrees(a); }

Fix math::cos_radians(Fix a) { return Fix::CosRaw(((a * DEGREES_180) / Fix::pi).raw); }
Fix math::sin_radians(Fix a) { return Fix::CosRaw(wrapping_sub(((a * DEGREES_180) / Fix::pi).raw, DEGREES_90.raw)); }

// CORDIC in vectoring mode: rotate (x, y) onto the +x axis by the table
// angles and add up the rotation. Arithmetic wraps in 32 bits.
Fix Fix::Atan2(Fix y, Fix x)
{
    if (x.raw == 0 && y.raw == 0) return Zero;
    uint32_t vx = static_cast<uint32_t>(x.raw), vy = static_cast<uint32_t>(y.raw);
    uint32_t angle = 0;
    if (x.raw < 0) {
        if (y.raw == 0) return DEGREES_180;
        const uint32_t oldX = vx;
        // Turns the vector by 90 degrees into the right half plane, with angle starting at the
        // amount to give back.
        if (y.raw < 0) {
            angle = static_cast<uint32_t>(-DEGREES_90.raw);
            vx = 0u - vy;
            vy = oldX;
        } else {
            angle = static_cast<uint32_t>(DEGREES_90.raw);
            vx = vy;
            vy = 0u - oldX;
        }
    }
    // Both shifted copies are taken before either component changes. Atan2(1, 1) reaches vy = 0
    // after one step, at 45 degrees.
    for (int32_t i = 0; i < 18 && vy != 0; ++i) {
        const uint32_t xShifted = static_cast<uint32_t>(static_cast<int32_t>(vx) >> i);
        const uint32_t yShifted = static_cast<uint32_t>(static_cast<int32_t>(vy) >> i);
        const uint32_t step = static_cast<uint32_t>(fix_tables::_cordicAngles[i].raw);
        if (static_cast<int32_t>(vy) > 0) {
            vx += yShifted;
            vy -= xShifted;
            angle += step;
        } else {
            vx -= yShifted;
            vy += xShifted;
            angle -= step;
        }
    }
    return Fix(static_cast<int32_t>(angle));
}

Fix Fix::Atan(Fix x) { return Atan2(x, One); }
// An x slightly beyond 1 makes the product negative, and Sqrt raises.
Fix Fix::Asin(Fix x) { return Atan2(x, Sqrt((One + x) * (One - x))); }
Fix Fix::Acos(Fix x) { return Atan2(Sqrt((One + x) * (One - x)), x); }

Fix math::get_closest_8_dir_angle_radians(Fix a)
{
    // 0.924, about cos(22.5 degrees), truncated to 16 bits.
    constexpr Fix threshold = Fix(0xEC8B);
    const Fix c = cos_radians(a), s = sin_radians(a);
    if (c > threshold) return Fix::Zero;
    if (s > threshold) return Fix::pi / 2;
    if (c < -threshold) return Fix::pi;
    if (s < -threshold) return (-Fix::pi) / 2;
    // No axis is close enough here, so the signs pick the diagonal: 1.0 radian has both positive
    // and gives pi / 4.
    if (c > 0 && s > 0) return Fix::pi / 4;
    if (c < 0 && s > 0) return (3 * Fix::pi) / 4;
    if (c > 0 && s < 0) return (-Fix::pi) / 4;
    if (c < 0 && s < 0) return (-3 * Fix::pi) / 4;
    return Fix::Zero;
}
