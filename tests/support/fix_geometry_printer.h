/*
 * Provides the PrintTo overloads that GoogleTest finds by argument-dependent lookup, which is why
 * they stand in the global namespace beside the types; the box overloads print min and max through
 * the vector ones, joined by " .. ".
 */
#pragma once
// Lets GoogleTest show fixed-point vectors and boxes in failure messages with
// their raw values.

#include "core/fix_bounding_box3d.h"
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

inline void PrintTo(const FixBoundingBox2d_s& b, std::ostream* out)
{
    PrintTo(b.min, out);
    *out << " .. ";
    PrintTo(b.max, out);
}

inline void PrintTo(const FixBoundingBox3d_s& b, std::ostream* out)
{
    PrintTo(b.min, out);
    *out << " .. ";
    PrintTo(b.max, out);
}
