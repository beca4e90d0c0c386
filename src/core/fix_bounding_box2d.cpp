#include "core/fix_bounding_box2d.h"

void FixBoundingBox2d_s::rotate_radians(Fix a)
{
    *this = new_from_points(min.get_rotated_radians(a), FixVec2(max.x, min.y).get_rotated_radians(a),
                            FixVec2(min.x, max.y).get_rotated_radians(a), max.get_rotated_radians(a));
}

bool FixBoundingBox2d_s::is_line_inside(FixVec2 p, FixVec2 q) const
{
    if (is_point_inside(p) || is_point_inside(q)) return true;
    if (!new_from_points(p, q).intersects(*this)) return false;
    const FixVec2 d = q - p;
    const int32_t k = static_cast<int32_t>(Fix::Ceiling(math::max(math::abs(d.x), math::abs(d.y)) / Fix(0x8000)));
    // Differences that wrap past the Fix range can leave no samples, or a
    // count of 0 that must not divide the segment.
    if (k <= 0) return false;
    const FixVec2 step = d / Fix::from_int(k);
    FixVec2 sample = p;
    for (int32_t i = 0; i < k; ++i) {
        sample += step;
        if (is_point_inside(sample)) return true;
    }
    return false;
}
