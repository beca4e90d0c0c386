/*
 * Rotates or scales a 3D box in place and measures its signed x overlap with another.
 */
#include "core/fix_bounding_box3d.h"

void FixBoundingBox3d_s::rotate_radians(Fix a)
{
    FixBoundingBox2d_s flat = static_cast<FixBoundingBox2d_s>(*this);
    flat.rotate_radians(a);
    min.set_Xy(flat.min);
    max.set_Xy(flat.max);
}

void FixBoundingBox3d_s::scale_centered(Fix sx, Fix sy, Fix sz)
{
    const FixVec3 half = FixVec3((max.x - min.x) * sx, (max.y - min.y) * sy, (max.z - min.z) * sz) / Fix::from_int(2);
    const FixVec3 c = Center();
    min = c - half;
    max = c + half;
}

Fix FixBoundingBox3d_s::get_penetration_x(const FixBoundingBox3d_s& c) const
{
    const Fix two = Fix::from_int(2);
    // Halves the extent, not the sum: 20000 to 30000 gives 25000, where 50000 would wrap.
    const Fix centre = min.x + (max.x - min.x) / two;
    const Fix otherCentre = c.min.x + (c.max.x - c.min.x) / two;
    // Positive means move toward -x: 0..2 against 1..4 returns 1.
    if (centre < otherCentre) return max.x - c.min.x;
    return min.x - c.max.x;
}
