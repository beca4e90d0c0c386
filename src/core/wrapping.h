#pragma once
// Two's-complement wrapping arithmetic on 32-bit integers: the sum, difference
// and product modulo 2^32, computed in unsigned arithmetic so that an overflow
// is defined rather than undefined behaviour; division truncates toward zero,
// -2147483648 / -1 wraps to -2147483648 and a zero divisor raises
// DivideByZeroException. Pure functions, any thread.

#include "core/exceptions.h"

#include <cstdint>

inline int32_t wrapping_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrapping_sub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t wrapping_mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t wrapping_div(int32_t dividend, int32_t divisor)
{
    if (divisor == 0) throw DivideByZeroException();
    if (divisor == -1) return wrapping_sub(0, dividend);
    return dividend / divisor;
}
