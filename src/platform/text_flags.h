#pragma once
// TextFlagEnum: how a GUI text is laid out in its texture, combined by
// bitwise or: one horizontal alignment (left, center, right, justify), one
// vertical alignment (top, middle, bottom) and the wrap bit.

#include <cstdint>

enum class TextFlagEnum : int32_t {
    left = 0,
    center = 2,
    right = 4,
    justify = 8,
    top = 0,
    middle = 16,
    bottom = 32,
    wrap = 128,
};

constexpr TextFlagEnum operator|(TextFlagEnum a, TextFlagEnum b)
{
    return static_cast<TextFlagEnum>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Whether every bit of `flag` is set in `flags`.
constexpr bool has_text_flag(TextFlagEnum flags, TextFlagEnum flag)
{
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}
