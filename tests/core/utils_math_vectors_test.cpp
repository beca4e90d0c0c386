/*
 * Checks the vector side of the math helpers: fitting an area to an aspect ratio, ray distances,
 * projection onto a line, and the component-wise forms of min, max, abs, pow and lerp. The inputs
 * are small enough to work out by hand, so results are compared exactly. The component-wise forms
 * are expected to keep the scalar functions' rules for NaN and negative zero.
 */
#include "core/utils_math_vectors.h"

#include "core/utils_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expect_box(const BoundingBox2d_s& box, float minX, float minY, float maxX, float maxY)
{
    EXPECT_EQ(box.min.x, minX);
    EXPECT_EQ(box.min.y, minY);
    EXPECT_EQ(box.max.x, maxX);
    EXPECT_EQ(box.max.y, maxY);
}

}  // namespace

TEST(AspectRatio, BoxesWithinAPixelOfTheRatioKeepTheWholeArea)
{
    const float wide = 16.0f / 9.0f;
    // The box is centred and the spare space split in two. For 1920x1200 at 16:9 the height
    // becomes 1080, leaving 120, so y runs from 60 to 1140. For 2560x1080 the width becomes 1920,
    // leaving 640, so x runs from 320 to 2240.
    const struct {
        Vec2 size;
        float ratio;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {{1920, 1080}, wide, 0, 0, 1920, 1080},
        {{1920, 1200}, wide, 0, 60, 1920, 1140},   // too tall: bars above and below
        {{2560, 1080}, wide, 320, 0, 2240, 1080},  // too wide: bars at the sides
        {{1366, 768}, wide, 0, 0, 1366, 768},      // 0.2 pixel off: whole area
        {{800, 800}, 2.0f, 0, 200, 800, 600},
        {{800, 800}, 0.5f, 200, 0, 600, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " ratio " << c.ratio);
        expect_box(math::get_bounds_for_aspect_ratio(c.size, c.ratio), c.minX, c.minY, c.maxX, c.maxY);
    }
}

TEST(RayQueries, PlaneSphereAndLineProjection)
{
    // The arguments are ray origin, direction, centre and radius. The centre is 5 away and the
    // radius 1, so the near side is hit at 4.
    EXPECT_EQ(math::intersect_ray_to_sphere({0, 0}, {1, 0}, {5, 0}, 1), 4.0f);
    // The ray passes 2 from the centre, outside the radius of 1; a miss returns -1. Negative
    // distances also occur for circles that the ray's line does cross, as the next two checks
    // show: 0.5 - 1 = -0.5 and -5 - 1 = -6.
    EXPECT_EQ(math::intersect_ray_to_sphere({0, 0}, {1, 0}, {5, 2}, 1), -1.0f);
    EXPECT_EQ(math::intersect_ray_to_sphere({4.5f, 0}, {1, 0}, {5, 0}, 1), -0.5f);  // starting inside
    EXPECT_EQ(math::intersect_ray_to_sphere({10, 0}, {1, 0}, {5, 0}, 1), -6.0f);        // circle behind
    EXPECT_EQ(math::intersect_ray_to_plane({0, 0}, {1, 0}, {3, 0}, {1, 0}), 3.0f);
    // Looking away from the plane gives a negative distance, not a miss. A ray parallel to the
    // plane gives infinity.
    EXPECT_EQ(math::intersect_ray_to_plane({0, 0}, {-1, 0}, {3, 0}, {1, 0}), -3.0f);
    EXPECT_TRUE(std::isinf(math::intersect_ray_to_plane({0, 0}, {0, 1}, {3, 0}, {1, 0})));

    // The last argument acts as the line's normal, not its direction: (2, 3) loses its part along
    // (0, 1) and becomes (2, 0).
    const Vec2 projected = math::project_point_on_line({0, 0}, {2, 3}, {0, 1});
    EXPECT_EQ(projected.x, 2.0f);
    EXPECT_EQ(projected.y, 0.0f);
}

TEST(VectorHelpers, ApplyTheScalarRulesPerComponent)
{
    const float qnan = std::numeric_limits<float>::quiet_NaN();
    Vec2 lo, hi;
    // Each component is judged alone, so lo and hi can mix parts of different points: lo takes -2
    // from the second and -4 from the third.
    math::get_min_max({1, 8}, {-2, 3}, {5, -4}, {0, 2}, lo, hi);
    EXPECT_EQ(lo.x, -2.0f);
    EXPECT_EQ(lo.y, -4.0f);
    EXPECT_EQ(hi.x, 5.0f);
    EXPECT_EQ(hi.y, 8.0f);
    math::get_min_max({qnan, 1}, {1, qnan}, {2, 2}, {0, 0}, lo, hi);  // NaN only wins in first place
    EXPECT_TRUE(std::isnan(lo.x));
    EXPECT_EQ(lo.y, 0.0f);

    // As in two-argument scalar max, the second operand wins when NaN is involved, in each
    // component separately.
    const Vec2 m = math::max(Vec2(qnan, 1), Vec2(1, qnan));
    EXPECT_EQ(m.x, 1.0f);
    EXPECT_TRUE(std::isnan(m.y));

    const Vec2 a = math::abs(Vec2(-1.5f, -0.0f));
    EXPECT_EQ(a.x, 1.5f);
    // The sign bit is tested because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(a.y));
    const IntVec2 ia = math::abs(IntVec2(-3, 4));
    EXPECT_EQ(ia.x, 3);
    EXPECT_EQ(ia.y, 4);

    EXPECT_EQ(math::atan2(Vec2(0, 1)), math::half_pi);
    const Vec2 p = math::pow(Vec2(4, 2), Vec2(-0.5f, 3));
    EXPECT_EQ(p.x, 0.5f);
    EXPECT_EQ(p.y, 8.0f);

    const Vec2 l2 = math::lerp(Vec2(0, 10), Vec2(10, 20), 1.5f);
    EXPECT_EQ(l2.x, 15.0f);
    EXPECT_EQ(l2.y, 25.0f);
    const Vec3 l3 = math::lerp(Vec3(0, 0, 0), Vec3(2, 4, 8), 0.5f);
    EXPECT_EQ(l3.z, 4.0f);
    const Vec4 l4 = math::lerp(Vec4(0, 0, 0, 1), Vec4(2, 4, 8, 3), 0.25f);
    // 1 + (3 - 1) * 0.25 = 1.5.
    EXPECT_EQ(l4.w, 1.5f);
}
