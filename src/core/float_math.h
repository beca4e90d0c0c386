#pragma once
// Single-precision helpers shared by the float value types, with the rules the
// presentation code relies on on every build:
// - square roots, trigonometry, floor and ceiling are evaluated in double on
//   the widened value and rounded back to float;
// - float-to-int conversion truncates toward zero, and NaN or a value outside
//   the Int32 range gives -2147483648 (never undefined behaviour);
// - minimum / maximum follow IEEE 754-2019: a NaN operand is returned, and -0
//   counts below +0.
// Pure functions, free of allocation, any thread.

#include <cmath>
#include <cstdint>
#include <limits>

namespace float_math {

inline int32_t truncate_to_int32(float value)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline float sqrt(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
inline float sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
inline float cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
inline float atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float floor(float value) { return static_cast<float>(std::floor(static_cast<double>(value))); }
inline float ceil(float value) { return static_cast<float>(std::ceil(static_cast<double>(value))); }

inline float minimum(float x, float y)
{
    if (x != y) {
        if (!std::isnan(x)) return x < y ? x : y;
        return x;
    }
    return std::signbit(x) ? x : y;
}

inline float maximum(float x, float y)
{
    if (x != y) {
        if (!std::isnan(x)) return y < x ? x : y;
        return x;
    }
    return std::signbit(y) ? x : y;
}

}  // namespace float_math
