/*
 * Fixes the conventions of the float box, which stores two corners, and of the rectangles, which
 * store a position and a size. The cases use small numbers that can be worked by hand, and cover
 * the edges where the conventions matter: negative scales, NaN and infinite corners, touching
 * borders, and conversions to the framework's integer types. The shared box is constant, so tests
 * that modify a box work on a copy.
 */
#include "core/bounding_box2d.h"
#include "core/ellipse.h"
#include "core/rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const BoundingBox2d_s box13_12{1, 1, 3, 2};

}  // namespace

TEST(BoundingBox, ScalingMirroringAndUnion)
{
    // Scaling x by -1 gives -1 and -3, which are exchanged so that min stays below max.
    EXPECT_EQ(box13_12 * Vec2(-1, 2), BoundingBox2d_s(-3, 2, -1, 4));
    EXPECT_EQ(box13_12 * Vec2(-0.0f, 1), BoundingBox2d_s(-0.0f, 1, -0.0f, 2));  // -0 exchanges nothing
    EXPECT_EQ(box13_12 * -1.0f, BoundingBox2d_s(-1, -1, -3, -2));                // a float never reorders
    EXPECT_EQ(box13_12 / 2.0f, BoundingBox2d_s(0.5f, 0.5f, 1.5f, 1));
    EXPECT_EQ(box13_12 + 1.0f, BoundingBox2d_s(2, 2, 4, 3));  // a translation, not an expansion
    EXPECT_EQ(box13_12 - Vec2(1, 1), BoundingBox2d_s(0, 0, 2, 1));

    BoundingBox2d_s flipped = box13_12;
    flipped.flip_x();
    EXPECT_EQ(flipped, BoundingBox2d_s(-3, 1, -1, 2));

    // The start value for gathering boxes: the first union replaces it entirely, where starting
    // from the zero box would pull the origin in.
    BoundingBox2d_s gathered = BoundingBox2d_s::invalidInfinite;
    gathered.union_(box13_12);
    EXPECT_EQ(gathered, box13_12);
    // The vector is a displacement, not a point: the box is joined with itself moved by (2, 0), so
    // x reaches 3 and not 2.
    EXPECT_EQ(BoundingBox2d_s(0, 0, 1, 1).get_union(Vec2(2, 0)), BoundingBox2d_s(0, 0, 3, 1));
    BoundingBox2d_s grown(Vec2(1, 1));
    grown.add_point({-1, 4});
    EXPECT_EQ(grown, BoundingBox2d_s(-1, 1, 1, 4));
    EXPECT_EQ(box13_12.get_expanded(1), BoundingBox2d_s(0, 0, 4, 3));
    // The second argument is the full size, so half of it, (2, 1), goes to each side of the
    // centre.
    EXPECT_EQ(BoundingBox2d_s::new_expand_around({1, 1}, Vec2(4, 2)), BoundingBox2d_s(-1, 0, 3, 2));
    EXPECT_EQ(BoundingBox2d_s::new_from_points({3, 0}, {1, 5}, {2, -1}, {0, 2}), BoundingBox2d_s(0, -1, 3, 5));
}

TEST(BoundingBox, ValidityContainmentAndOverlap)
{
    EXPECT_FALSE(BoundingBox2d_s::invalidInfinite.IsValid());
    EXPECT_TRUE(BoundingBox2d_s::zero.IsValid());
    EXPECT_TRUE(BoundingBox2d_s::zero.IsPoint());
    EXPECT_FALSE(BoundingBox2d_s(0, std::nanf(""), 1, 1).IsValid());
    EXPECT_TRUE(BoundingBox2d_s(0, 0, INFINITY, 1).IsValid());

    const BoundingBox2d_s unit(0, 0, 1, 1);
    // Boxes that share just a corner count as intersecting.
    EXPECT_TRUE(unit.intersects(BoundingBox2d_s(1, 1, 2, 2)));
    EXPECT_FALSE(unit.intersects(BoundingBox2d_s(1.01f, 0, 2, 2)));
    EXPECT_FALSE(unit.intersects(BoundingBox2d_s(0, 0, std::nanf(""), 1)));
    EXPECT_TRUE(unit.is_point_inside({1, 0.5f}));
    // NaN works in opposite ways here: a NaN point counts as inside, while a NaN corner, as above,
    // prevents an intersection.
    EXPECT_TRUE(unit.is_point_inside({std::nanf(""), 0.5f}));
    EXPECT_FALSE(unit.is_point_inside({1.5f, 0.5f}));
}

TEST(BoundingBox, MembersRotationAndConversions)
{
    EXPECT_EQ(box13_12.Center(), Vec2(2, 1.5f));
    // Top is the larger y, as y points up; the YPointsDown members take the smaller y as top.
    EXPECT_EQ(box13_12.Top(), 2.0f);
    EXPECT_EQ(box13_12.YPointsDownTop(), 1.0f);
    EXPECT_EQ(box13_12.TopLeft(), Vec2(1, 2));
    EXPECT_EQ(box13_12.YPointsDownBottomLeft(), Vec2(1, 2));
    BoundingBox2d_s sized = box13_12;
    // The min corner stays and max moves: 1 + 5 = 6.
    sized.set_Size({5, 5});
    EXPECT_EQ(sized.max, Vec2(6, 6));

    BoundingBox2d_s turned(1, 0, 2, 1);
    turned.rotate(static_cast<float>(M_PI));  // about the origin, not the centre
    EXPECT_NEAR(turned.min.x, -2, 1e-6);
    EXPECT_NEAR(turned.max.x, -1, 1e-6);
    EXPECT_NEAR(turned.min.y, -1, 1e-6);

    const BoundingBox2d_s fromFramework(fna::BoundingBox{{1, 2, 3}, {4, 5, 6}});  // z dropped
    EXPECT_EQ(fromFramework, BoundingBox2d_s(1, 2, 4, 5));
    EXPECT_TRUE(box13_12.Equals(BoundingBox2d_s(1, 1, 3, 2)));
    EXPECT_FALSE(box13_12.Equals(BoundingBox2d_s(1, 1, 3, 2.5f)));
    // The same area held in another type is not equal.
    EXPECT_FALSE(box13_12.Equals(Rect_s(box13_12)));
    EXPECT_FALSE(BoundingBox2d_s(0, 0, 0, std::nanf("")).Equals(BoundingBox2d_s(0, 0, 0, std::nanf(""))));

    // The size is truncated from the float extent, not taken between truncated corners: 2.7 + 1.5
    // = 4.2 gives 4, where 2 - (-1) would give 3.
    const auto rectangle = static_cast<fna::Rectangle>(BoundingBox2d_s(-1.5f, 0.5f, 2.7f, 3.9f));
    EXPECT_EQ(rectangle, (fna::Rectangle{-1, 0, 4, 3}));
    EXPECT_EQ(Rect_s(box13_12).Size(), Vec2(2, 1));
    EXPECT_EQ(box13_12.GetHashCode(), 7);
    EXPECT_EQ(box13_12.ToString(), "1 1 3 2");
    BoundingBox2d_s read;
    read.yaml_deserialize("1 1 3 2");
    EXPECT_EQ(read, box13_12);
}

TEST(IntRect, EdgesUnionAndScaling)
{
    const IntRect_s r(10, 20, 30, 40);
    EXPECT_EQ(r.Right(), 40);
    EXPECT_EQ(r.Bottom(), 60);
    IntRect_s u = r;
    // The edges 10..40 by 20..60 joined with 0..5 by 50..55 give 0..40 by 20..60.
    u.union_({0, 50, 5, 5});
    EXPECT_EQ(u.yaml_serialize(), "0 20 40 40");

    IntRect_s gathered = IntRect_s::invalidInfinite;
    EXPECT_EQ(gathered.Right(), -1);
    gathered.union_({3, 4, 5, 6});
    EXPECT_EQ(gathered.yaml_serialize(), "3 4 5 6");

    EXPECT_EQ((2 * r).yaml_serialize(), "20 40 60 80");
    const Rect_s widened = r;
    EXPECT_EQ(widened.yaml_serialize(), "10 20 30 40");
    // Each field is truncated toward zero. A value too large for int32 must give INT32_MIN, which
    // a plain C++ cast does not guarantee.
    const fna::Rectangle truncated = Rect_s(-1.9f, 2.9f, 3.5f, 1e10f);
    EXPECT_EQ(truncated, (fna::Rectangle{-1, 2, 3, INT32_MIN}));

    IntRect_s read;
    read.yaml_deserialize("1 2 3 4");
    EXPECT_EQ(read.Size(), IntVec2(3, 4));
    // The integer form accepts spaces only; the float form below also takes commas.
    EXPECT_THROW(read.yaml_deserialize("1, 2, 3, 4"), FormatException);
    Rect_s floats;
    floats.yaml_deserialize("1, 2, 3.5, 4");
    EXPECT_EQ(floats.Size(), Vec2(3.5f, 4));

    const Ellipse_s e({1, 2}, {3, 4});
    EXPECT_EQ(e.radius, Vec2(3, 4));
}
