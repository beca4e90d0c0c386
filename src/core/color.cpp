/*
 * Implements colour arithmetic on 8-bit channels. Most operations go through floats and return by
 * way of channel_from_float, so each step truncates and chained operations can lose a little;
 * sums, differences and integer division stay in integers.
 */
#include "core/color.h"

#include "core/packed_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

uint8_t Color_s::channel_from_float(float f)
{
    const float v = f * 255.0f;
    // The range is tested before the cast, since converting an out-of-range float or NaN to
    // uint8_t is undefined. 0.5 becomes 127.5, then 127.
    if (std::isnan(v) || v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<uint8_t>(v);
}

Color_s::Color_s(float r_, float g_, float b_, float a_)
    : r(channel_from_float(r_)), g(channel_from_float(g_)), b(channel_from_float(b_)), a(channel_from_float(a_))
{
}

void Color_s::set_FloatRgb(const Vec3& v)
{
    r = channel_from_float(v.x);
    g = channel_from_float(v.y);
    b = channel_from_float(v.z);
}

// Alpha is kept, so a second call would darken the colour again: red 200 at alpha 128 becomes 100,
// then 50.
void Color_s::premultiply_alpha()
{
    const float f = FloatA();
    r = channel_from_float(FloatR() * f);
    g = channel_from_float(FloatG() * f);
    b = channel_from_float(FloatB() * f);
}

Color_s Color_s::get_premultiplied() const
{
    Color_s copy = *this;
    copy.premultiply_alpha();
    return copy;
}

Color_s Color_s::get_additivePremult() const
{
    Color_s copy = get_premultiplied();
    // With alpha 0, premultiplied blending keeps the whole background and adds the colour to it.
    copy.a = 0;
    return copy;
}

Color_s Color_s::get_desaturated() const
{
    // The weights add up to 1; pure green gives 0.59, which is 150 in each channel.
    const float l = FloatR() * 0.3f + FloatG() * 0.59f + FloatB() * 0.11f;
    return Color_s(l, l, l, FloatA());
}

// Both products are truncated before the sum, so mixing white with white at 0.5 gives 127 + 127 =
// 254.
Color_s Color_s::mix(Color_s c, Color_s d, float t) { return c * (1 - t) + d * t; }

Color_s Color_s::from_gradient(const Array<Color_s>& colours, float t)
{
    const int32_t n = colours.Length();
    float f = t * static_cast<float>(n) - 1;
    // Staying just below n - 1 keeps colours[i + 1] inside the array. With four colours, t 0.625
    // gives f 1.5, an even blend of colours 1 and 2.
    const float last = static_cast<float>(n) - 1.0001f;
    if (f < 0)
        f = 0;
    else if (f > last)
        f = last;
    const int32_t i = static_cast<int32_t>(f);
    const float w = f - static_cast<float>(i);
    return colours[i] * (1 - w) + colours[i + 1] * w;
}

std::string Color_s::ToString() const { return utils::pack_to_string(r, g, b, a); }
void Color_s::yaml_deserialize(std::string_view text) { utils::unpack_from_string(text, r, g, b, a); }

Color_s operator+(Color_s c, Color_s d)
{
    const auto sum = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::min(x + y, 255)); };
    return {sum(c.r, d.r), sum(c.g, d.g), sum(c.b, d.b), sum(c.a, d.a)};
}

Color_s operator-(Color_s c, Color_s d) { return {c.r - d.r, c.g - d.g, c.b - d.b, c.a - d.a}; }

Color_s operator*(Color_s c, Color_s d)
{
    return Color_s(c.FloatR() * d.FloatR(), c.FloatG() * d.FloatG(), c.FloatB() * d.FloatB(), c.FloatA() * d.FloatA());
}

Color_s operator*(Color_s c, float s) { return Color_s(c.FloatR() * s, c.FloatG() * s, c.FloatB() * s, c.FloatA() * s); }

Color_s operator/(Color_s c, int32_t k)
{
    // Only the low byte counts: 258 divides by 2.
    const int32_t divisor = k & 0xFF;
    if (divisor == 0) throw DivideByZeroException();
    return {c.r / divisor, c.g / divisor, c.b / divisor, c.a / divisor};
}

namespace utils {

std::string to_string(const Array<Color_s>& colours)
{
    std::string text = "[";
    for (const Color_s& colour : colours) {
        // Eight digits hold any 32-bit value, so the conversion always fits; no terminator is
        // written, hence the append up to written.ptr.
        char hex[8];
        const auto written = std::to_chars(hex, hex + sizeof hex, static_cast<uint32_t>(colour), 16);
        text.append(hex, written.ptr);
        text += ',';
    }
    text += ']';
    return text;
}

}  // namespace utils
