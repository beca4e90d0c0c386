#pragma once
// Lets GoogleTest show fixed-point vectors in failure messages with their raw values.

#include "core/fix_vec3.h"
#include "support/fix_printer.h"

#include <ostream>

inline void PrintTo(const FixVec2& v, std::ostream* out)
{
    *out << "(" << v.ToString() << ") raw (" << v.x.raw << ", " << v.y.raw << ")";
}

inline void PrintTo(const FixVec3& v, std::ostream* out)
{
    *out << "(" << v.ToString() << ") raw (" << v.x.raw << ", " << v.y.raw << ", " << v.z.raw << ")";
}
