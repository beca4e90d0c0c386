#pragma once
// Color_s: a colour of content data and drawing, four 8-bit channels r, g, b,
// a (255 opaque), not premultiplied unless an operation says so. In memory the
// bytes lie r, g, b, a (the little-endian word 0xAABBGGRR, see to_ABGR); the
// 32-bit constructor, the UInt32 conversion and GetHashCode use 0xAARRGGBB.
//
// Channel rule, used wherever a colour is built from floats: v = f * 255 in
// single precision, limited to 0..255 (NaN gives 0), truncated. Sums of
// colours are limited at 255; differences wrap modulo 256 (10 - 20 = 246).
// Errors: c / k with zero low 8 bits of k raises DivideByZeroException;
// from_gradient needs at least two colours (IndexOutOfRangeException).
// Converts implicitly to and from the framework's Color (the same channels).
// Text: "r g b a" through utils::pack_to_string. A 4-byte value; nothing
// allocates except the text forms. Any thread.

#include "core/array.h"
#include "core/vec3.h"
#include "core/vec4.h"
#include "core/record.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct Color_s {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static const Color_s white, black, red, green, darkGreen, blue, cyan, transparent, razzleDazzleRose, apple,
        appleDark, redText, grey, lightGrey, yellow, orange, pink, blacken;

    constexpr Color_s() = default;
    // Four channel bytes (any integer arguments are taken modulo 256).
    template <std::integral R, std::integral G, std::integral B, std::integral A>
    constexpr Color_s(R r_, G g_, B b_, A a_)
        : r(static_cast<uint8_t>(r_)), g(static_cast<uint8_t>(g_)), b(static_cast<uint8_t>(b_)), a(static_cast<uint8_t>(a_))
    {
    }
    // 0xAARRGGBB.
    constexpr explicit Color_s(uint32_t argb)
        : r(static_cast<uint8_t>(argb >> 16)), g(static_cast<uint8_t>(argb >> 8)), b(static_cast<uint8_t>(argb)),
          a(static_cast<uint8_t>(argb >> 24))
    {
    }
    Color_s(float r_, float g_, float b_, float a_);
    Color_s(const Vec3& rgb, float alpha) : Color_s(rgb.x, rgb.y, rgb.z, alpha) {}
    Color_s(const Vec4& v) : Color_s(v.x, v.y, v.z, v.w) {}
    operator Vec4() const { return {FloatR(), FloatG(), FloatB(), FloatA()}; }
    operator fna::Vector4() const { return {FloatR(), FloatG(), FloatB(), FloatA()}; }
    // The framework's colour has the same four channels.
    constexpr Color_s(const fna::Color& c) : r(c.R), g(c.G), b(c.B), a(c.A) {}
    constexpr operator fna::Color() const { return {r, g, b, a}; }
    constexpr explicit operator uint32_t() const
    {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
    }
    uint32_t to_ABGR() const
    {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(g) << 8) | r;
    }
    uint32_t to_ABGR(uint8_t alpha) const { return (to_ABGR() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24); }

    static uint8_t channel_from_float(float f);

    float FloatR() const { return r / 255.0f; }
    float FloatG() const { return g / 255.0f; }
    float FloatB() const { return b / 255.0f; }
    float FloatA() const { return a / 255.0f; }
    void set_FloatR(float f) { r = channel_from_float(f); }
    void set_FloatG(float f) { g = channel_from_float(f); }
    void set_FloatB(float f) { b = channel_from_float(f); }
    void set_FloatA(float f) { a = channel_from_float(f); }
    Vec3 FloatRgb() const { return {FloatR(), FloatG(), FloatB()}; }
    void set_FloatRgb(const Vec3& v);

    bool IsZero() const { return r == 0 && g == 0 && b == 0 && a == 0; }
    void premultiply_alpha();
    Color_s get_premultiplied() const;
    Color_s get_additivePremult() const;
    Color_s get_desaturated() const;

    static Color_s mix(Color_s c, Color_s d, float t);
    // t in 0..1 across the colours; the first 1/n of the range shows the first.
    static Color_s from_gradient(const Array<Color_s>& colours, float t);

    // True only for another Color_s with the same four channels.
    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, Color_s>) return r == other.r && g == other.g && b == other.b && a == other.a;
        else return false;
    }
    int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(*this)); }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);
};

inline constexpr Color_s Color_s::white{255, 255, 255, 255};
inline constexpr Color_s Color_s::black{0, 0, 0, 255};
inline constexpr Color_s Color_s::red{255, 0, 0, 255};
inline constexpr Color_s Color_s::green{0, 255, 0, 255};
inline constexpr Color_s Color_s::darkGreen{0, 128, 0, 255};
inline constexpr Color_s Color_s::blue{0, 0, 255, 255};
inline constexpr Color_s Color_s::cyan{0, 255, 255, 255};
inline constexpr Color_s Color_s::transparent{0, 0, 0, 0};
inline constexpr Color_s Color_s::razzleDazzleRose{255, 64, 192, 255};
inline constexpr Color_s Color_s::apple{105, 181, 65, 255};
inline constexpr Color_s Color_s::appleDark{71, 170, 0, 255};
inline constexpr Color_s Color_s::redText{163, 21, 21, 255};
inline constexpr Color_s Color_s::grey{0xFF7F7F7Fu};
inline constexpr Color_s Color_s::lightGrey{0xFFD3D3D3u};
inline constexpr Color_s Color_s::yellow{0xFFFFFF00u};
inline constexpr Color_s Color_s::orange{0xFFEDA900u};
inline constexpr Color_s Color_s::pink{0xFFCBC0FFu};  // blue 255, red 203
inline constexpr Color_s Color_s::blacken{0x3F000000u};

Color_s operator+(Color_s c, Color_s d);
Color_s operator-(Color_s c, Color_s d);
Color_s operator*(Color_s c, Color_s d);
Color_s operator*(Color_s c, float s);
Color_s operator/(Color_s c, int32_t k);
inline bool operator==(Color_s c, Color_s d) { return c.r == d.r && c.g == d.g && c.b == d.b && c.a == d.a; }
inline bool operator!=(Color_s c, Color_s d) { return !(c == d); }

KEX_STRUCT(Color_s,
    KEX_FIELD(1, r),
    KEX_FIELD(2, g),
    KEX_FIELD(3, b),
    KEX_FIELD(4, a))

namespace utils {

// "[" + each colour's 0xAARRGGBB in lower-case hexadecimal + "," + "]":
// [ffffffff,] for opaque white, [0,] for transparent black.
std::string to_string(const Array<Color_s>& colours);

}  // namespace utils
