#pragma once
// The GUI's one way from a float to an integer. Layout data, value tables and
// bound game values may hold NaN or numbers far beyond an int's range, where
// a plain conversion is undefined: here NaN gives 0 and a value beyond the
// range gives the nearest bound. Costs a compare or two; any thread.

#include <cmath>
#include <cstdint>

// Truncated toward zero.
inline int32_t saturating_int(float value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Rounded toward negative infinity.
inline int32_t saturating_floor(float value)
{
    return saturating_int(std::floor(value));
}
