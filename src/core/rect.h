#pragma once
// Rect_s and IntRect_s: rectangles as position and size, in single-precision
// floats (GUI and atlas areas) and in signed 32-bit integers (pixel areas,
// y growing downward). IntRect_s arithmetic wraps modulo 2^32; its
// `invalidInfinite` (x = y = 2147483647, width = height = -2147483648) has its
// right and bottom edges at -1, so a union starting from it yields the other
// rectangle. IntRect_s converts implicitly to Rect_s, Rect_s to the
// framework's Rectangle (each field truncated). Neither has an equality
// of its own. Text: "x y width height". Plain values; nothing allocates except
// the text forms. Any thread.

#include "core/bounding_box2d.h"
#include "core/float_math.h"
#include "core/int_vec.h"
#include "core/vec2.h"
#include "core/wrapping.h"
#include "core/record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct Rect_s {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect_s() = default;
    constexpr Rect_s(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect_s(Vec2 position, Vec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    explicit Rect_s(const BoundingBox2d_s& box)
        : x(box.min.x), y(box.min.y), width(box.max.x - box.min.x), height(box.max.y - box.min.y)
    {
    }

    // Each field truncated toward zero (NaN or out of range: -2147483648).
    operator fna::Rectangle() const
    {
        return {float_math::truncate_to_int32(x), float_math::truncate_to_int32(y), float_math::truncate_to_int32(width),
                float_math::truncate_to_int32(height)};
    }

    Vec2 Position() const { return {x, y}; }
    void set_Position(Vec2 v)
    {
        x = v.x;
        y = v.y;
    }
    Vec2 Size() const { return {width, height}; }
    void set_Size(Vec2 v)
    {
        width = v.x;
        height = v.y;
    }

    std::string yaml_serialize() const;
    void yaml_deserialize(std::string_view text);
};

struct IntRect_s {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    static const IntRect_s invalidInfinite;

    constexpr IntRect_s() = default;
    constexpr IntRect_s(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }
    constexpr IntRect_s(IntVec2 position, IntVec2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    operator Rect_s() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
    }

    IntVec2 Position() const { return {x, y}; }
    void set_Position(IntVec2 v)
    {
        x = v.x;
        y = v.y;
    }
    IntVec2 Size() const { return {width, height}; }
    void set_Size(IntVec2 v)
    {
        width = v.x;
        height = v.y;
    }
    int32_t Left() const { return x; }
    int32_t Right() const { return wrapping_add(x, width); }
    int32_t Top() const { return y; }
    int32_t Bottom() const { return wrapping_add(y, height); }

    // `union` is a keyword: union_ grows this rectangle to cover both.
    void union_(const IntRect_s& o)
    {
        const int32_t nx = std::min(x, o.x);
        const int32_t ny = std::min(y, o.y);
        width = wrapping_sub(std::max(Right(), o.Right()), nx);
        height = wrapping_sub(std::max(Bottom(), o.Bottom()), ny);
        x = nx;
        y = ny;
    }

    std::string yaml_serialize() const;
    void yaml_deserialize(std::string_view text);
};

inline constexpr IntRect_s IntRect_s::invalidInfinite{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                                                      std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};

inline IntRect_s operator*(const IntRect_s& r, int32_t k)
{
    return {wrapping_mul(r.x, k), wrapping_mul(r.y, k), wrapping_mul(r.width, k), wrapping_mul(r.height, k)};
}
inline IntRect_s operator*(int32_t k, const IntRect_s& r) { return r * k; }

KEX_STRUCT(Rect_s,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, width),
    KEX_FIELD(4, height))

KEX_STRUCT(IntRect_s,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, width),
    KEX_FIELD(4, height))
