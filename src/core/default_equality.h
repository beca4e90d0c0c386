#pragma once
// default_equals: the equality that the collection searches (IndexOf, contains,
// counting, add_unique) use for their elements. It is the element type's own
// == except for floating-point numbers, where a NaN equals another NaN, so a
// search can find the NaN it was given. Free of allocation, any thread.

#include <cmath>
#include <type_traits>

template <class T>
bool default_equals(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}
