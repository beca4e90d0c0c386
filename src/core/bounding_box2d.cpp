/*
 * Provides the box operations kept out of line: the validity test, scaling by a vector, and a text
 * form read back in the order it is written.
 */
#include "core/bounding_box2d.h"

#include "core/packed_text.h"

#include <cmath>
#include <utility>

bool BoundingBox2d_s::IsValid() const
{
    // NaN differs from everything, so the comparison below alone would accept it.
    if (std::isnan(min.x) || std::isnan(min.y) || std::isnan(max.x) || std::isnan(max.y)) return false;
    return *this != invalidInfinite;
}

BoundingBox2d_s operator*(const BoundingBox2d_s& box, Vec2 scale)
{
    BoundingBox2d_s result{box.min * scale, box.max * scale};
    // Scaling x from 1..3 by -2 gives -2..-6; swapping restores -6..-2.
    if (scale.x < 0) std::swap(result.min.x, result.max.x);
    if (scale.y < 0) std::swap(result.min.y, result.max.y);
    return result;
}

std::string BoundingBox2d_s::ToString() const { return utils::pack_to_string(min.x, min.y, max.x, max.y); }
void BoundingBox2d_s::yaml_deserialize(std::string_view text)
{
    utils::unpack_from_string(text, min.x, min.y, max.x, max.y);
}
