/*
 * Checks the fixed-point shapes: 2D and 3D boxes, the ellipse, the line segment, and the small
 * modifier that changes one value. The expectations concentrate on edges, such as points exactly
 * on a bound or one raw step past it, empty boxes, zero radii and wrapped differences. Boxes are
 * plain min and max corners that several operations leave unordered, so callers have to know which
 * ones put them back in order. The segment also offers a scratch list per thread whose accessor
 * empties it, and its test depends on the order of the calls.
 */
#include "core/fix_bounding_box2d.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_ellipse.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_modifier.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Takes raw steps, so raw2(1, 1) is 1/65536 on each axis, while FixVec2(1, 1) is one whole unit.
constexpr FixVec2 raw2(int32_t x, int32_t y) { return {Fix(x), Fix(y)}; }
using Box = FixBoundingBox2d_s;
using Box3 = FixBoundingBox3d_s;

} // namespace

TEST(FixBoundingBox2d, ContainmentAndIntersectionIncludeTheBounds)
{
    const Box b(FixVec2(0, 0), FixVec2(2, 1));
    EXPECT_TRUE(b.is_point_inside({2, 1}));
    EXPECT_TRUE(b.is_point_inside({0, Fix(0x8000)}));
    EXPECT_FALSE(b.is_point_inside({2, Fix(0x10001)}));
    // Boxes that share just the corner (2, 1) intersect. Moving the other box up by one raw step
    // separates them.
    EXPECT_TRUE(b.intersects(Box(FixVec2(2, 1), FixVec2(3, 3))));
    EXPECT_FALSE(b.intersects(Box(FixVec2(2, Fix(0x10001)), FixVec2(3, 3))));
    // Without an overlap the result is the larger min with the smaller max, here (5, 5) and (2,
    // 1). An inverted box is how an empty intersection shows, and the corners are not swapped
    // back.
    const Box disjoint = b.get_intersection(Box(FixVec2(5, 5), FixVec2(6, 6)));
    EXPECT_EQ(disjoint, Box(FixVec2(5, 5), FixVec2(2, 1)));
    // The inverted infinite box is the neutral start for a union: the first box joined to it
    // replaces it entirely.
    EXPECT_EQ(Box::invalidInfinite.get_union(b), b);
    Box u = b;
    // The vector is a movement, not a point to include. The box moved by (2, -1) spans (2, -1) to
    // (4, 0), and joined with the original it gives (0, -1) to (4, 1).
    u.union_(FixVec2(2, -1));
    EXPECT_EQ(u, Box(FixVec2(0, -1), FixVec2(4, 1)));
    // Scaling by a negative factor multiplies the corners as they are, so max.x ends up below
    // min.x. flip_x, by contrast, keeps the corners in order.
    EXPECT_EQ(b * FixVec2(-1, 1), Box(FixVec2(0, 0), FixVec2(-2, 1)));
    EXPECT_EQ(b / FixVec2(2, 1), Box(FixVec2(0, 0), FixVec2(1, 1)));
    EXPECT_THROW(b / FixVec2(0, 1), DivideByZeroException);
    EXPECT_EQ(Box::new_from_points({3, -1}, {1, 2}), Box(FixVec2(1, -1), FixVec2(3, 2)));
    EXPECT_EQ(Box::new_from_points({3, -1}, {1, 2}, {0, 0}, {4, 4}), Box(FixVec2(0, -1), FixVec2(4, 4)));
}

TEST(FixBoundingBox2d, AccessorsCentreAndConstruction)
{
    const Box b(1, 2, 4, 8);
    EXPECT_EQ(b.Left(), Fix(1 << 16));
    // The y axis points up: Top is max.y and Bottom is min.y.
    EXPECT_EQ(b.Top(), Fix(8 << 16));
    EXPECT_EQ(b.Bottom(), Fix(2 << 16));
    EXPECT_EQ(b.TopLeft(), FixVec2(1, 8));
    EXPECT_EQ(b.BottomRight(), FixVec2(4, 2));
    EXPECT_EQ(b.Size(), FixVec2(3, 6));
    EXPECT_EQ(b.Width(), Fix(3 << 16));
    EXPECT_EQ(b.Height(), Fix(6 << 16));
    // The middle of raw 0 and 1 is half a step, which rounds up to 1. For -1 and 0 it also rounds
    // up, giving 0.
    EXPECT_EQ(Box(raw2(0, 0), raw2(1, 1)).Center(), raw2(1, 1));
    EXPECT_EQ(Box(raw2(-1, -1), raw2(0, 0)).Center(), raw2(0, 0));
    // With a vector the numbers are the full size, so (2, 4) reaches 1 and 2 to either side. The
    // overload with two separate numbers takes half extents and yields a box twice as large.
    EXPECT_EQ(Box::new_expand_around({0, 0}, FixVec2(2, 4)), Box(FixVec2(-1, -2), FixVec2(1, 2)));
    EXPECT_EQ(Box::new_expand_around({0, 0}, 2, 4), Box(FixVec2(-2, -4), FixVec2(2, 4)));
    // Scaling keeps the centre in place: x runs from 1 to 4 around 2.5, and doubling the width to
    // 6 gives -0.5 to 5.5.
    EXPECT_EQ(b.get_scaled({2, 1}), Box(FixVec2(Fix(-0x8000), 2), FixVec2(Fix(0x58000), 8)));
    Box e = b;
    e.expand(1);
    EXPECT_EQ(e, Box(0, 1, 5, 9));
    EXPECT_EQ(b.get_expanded({1, 0}), Box(0, 2, 5, 8));
    EXPECT_EQ(b.get_translated({1, 1}), Box(2, 3, 5, 9));
    Box f(1, 0, 3, 1);
    // Mirroring negates both x bounds and exchanges them, so 1 .. 3 becomes -3 .. -1 with min
    // still below max.
    f.flip_x();
    EXPECT_EQ(f, Box(-3, 0, -1, 1));
    EXPECT_EQ(b.GetHashCode(), (1 + 2 + 4 + 8) << 16);
    EXPECT_TRUE(b.Equals(Box(1, 2, 4, 8)));
    EXPECT_FALSE(b.Equals(FixVec2(1, 2)));
}

TEST(FixBoundingBox2d, RotatesAboutTheOrigin)
{
    Box b(1, 0, 2, 1);
    b.rotate_radians(Fix::pi / 2);
    // About (-1, 1) .. (0, 2): the table cosine of 90 degrees is a few raw
    // steps from zero and the radians-to-degrees conversion rounds.
    const Fix tolerance = Fix(0x100);
    // A quarter turn counter-clockwise maps (x, y) to (-y, x), so the x range 1 .. 2 becomes the
    // new y range and the y range 0 .. 1 becomes x from -1 to 0.
    EXPECT_LE(math::abs(b.min.x - Fix::from_int(-1)), tolerance);
    EXPECT_LE(math::abs(b.min.y - Fix::from_int(1)), tolerance);
    EXPECT_LE(math::abs(b.max.x), tolerance);
    EXPECT_LE(math::abs(b.max.y - Fix::from_int(2)), tolerance);
}

TEST(FixBoundingBox2d, LineInsideSamplesHalfUnitSteps)
{
    const Box unit(0, 0, 1, 1);
    // One end inside is enough, however far away the other end lies.
    EXPECT_TRUE(unit.is_line_inside({Fix(0x8000), Fix(0x8000)}, {9, 9}));
    // No end inside; the samples -0.5, 0.0, ... hit the left bound.
    EXPECT_TRUE(unit.is_line_inside({-1, Fix(0x8000)}, {2, Fix(0x8000)}));
    EXPECT_FALSE(unit.is_line_inside({-1, 2}, {2, 2}));
    // A thin box between two samples (-0.6, -0.1, 0.4, 0.9) is crossed unseen.
    const Box thin(Fix(0), Fix(0), Fix(0x1999), Fix(0x1999));
    const FixVec2 p(Fix(-0x11999), Fix(0xCCC)), q(Fix(0xE666), Fix(0xCCC));
    EXPECT_FALSE(thin.is_line_inside(p, q));
    // The same segment as one point (no move) is simply tested for containment.
    EXPECT_FALSE(unit.is_line_inside({-1, -1}, {-1, -1}));
    // Ends 32768.0 apart: the difference wraps to MinValue, whose absolute
    // value stays negative, so no sample count is left and none is taken.
    const Box left(-2, -1, -1, 1);
    EXPECT_FALSE(left.is_line_inside({0, 0}, {Fix::MinValue, Fix(0)}));
}

TEST(FixBoundingBox3d, OperationsKeepZAndScaleAboutTheCentre)
{
    const Box3 b(FixVec3(0, 0, 0), FixVec3(2, 4, 6));
    EXPECT_EQ(b.Center(), FixVec3(1, 2, 3));
    // The six-number constructor takes the whole min corner first and then the max corner, so the
    // z bounds 4 and 5 land in third and last place.
    EXPECT_EQ(Box3(Box(0, 1, 2, 3), 4, 5), Box3(0, 1, 4, 2, 3, 5));
    EXPECT_EQ(static_cast<Box>(b), Box(0, 0, 2, 4));
    Box3 s = b;
    // The centre is (1, 2, 3) and the half sizes 1, 2, 3 become 2, 1, 0. That gives x -1 .. 3, y 1
    // .. 3, and z flattened to 3.
    s.scale_centered(2, Fix(0x8000), 0);
    EXPECT_EQ(s, Box3(-1, 1, 3, 3, 3, 3));
    EXPECT_TRUE(b.intersects(Box3(2, 4, 6, 7, 7, 7)));
    EXPECT_FALSE(b.intersects(Box3(0, 0, Fix(0x60001), 1, 1, 7)));
    EXPECT_EQ(b.intersection(Box3(1, 1, 1, 9, 9, 9)), Box3(1, 1, 1, 2, 4, 6));
    Box3 t = b;
    // The 2D overload leaves z alone, as does multiplying by a FixVec2 further down.
    t.translate(FixVec2(1, 1));
    EXPECT_EQ(t, Box3(1, 1, 0, 3, 5, 6));
    t.translate(FixVec3(0, 0, 1));
    EXPECT_EQ(t, Box3(1, 1, 1, 3, 5, 7));
    EXPECT_EQ(b * FixVec2(2, -1), Box3(0, 0, 0, 4, -4, 6));
    Box3 f = b;
    f.flip_x();
    EXPECT_EQ(f, Box3(-2, 0, 0, 0, 4, 6));
    EXPECT_EQ(Box3::new_from_points({1, 5, 0}, {3, 2, -1}), Box3(1, 2, -1, 3, 5, 0));
    EXPECT_TRUE(Box3::zero.IsZero());
    EXPECT_EQ(Box3::invalidInfinite.min.z, Fix::MaxValue);
    // The sign tells the side: positive when this box lies to the left, here 2 - 1 = 1, and
    // negative when it lies to the right, 1 - 2 = -1.
    EXPECT_EQ(Box3(0, 0, 0, 2, 1, 1).get_penetration_x(Box3(1, 0, 0, 3, 1, 1)), Fix::from_int(1));
    EXPECT_EQ(Box3(1, 0, 0, 3, 1, 1).get_penetration_x(Box3(0, 0, 0, 2, 1, 1)), Fix::from_int(-1));
    // Equal centres take the second formula.
    EXPECT_EQ(Box3(0, 0, 0, 2, 1, 1).get_penetration_x(Box3(0, 0, 0, 2, 1, 1)), Fix::from_int(-2));
}

TEST(FixEllipse, BoundaryIsInsideAndZeroRadiusHoldsNothing)
{
    const FixEllipse_s e({1, 1}, {2, 1});
    EXPECT_TRUE(e.is_point_inside({3, 1}));
    EXPECT_TRUE(e.is_point_inside({1, 2}));
    EXPECT_FALSE(e.is_point_inside({Fix(0x30002), Fix(0x10000)}));
    // A zero radius is answered with false before it can become a divisor, even for the centre
    // itself. get_radius has no such answer and throws.
    EXPECT_FALSE(FixEllipse_s({0, 0}, {0, 1}).is_point_inside({0, 0}));
    EXPECT_FALSE(FixEllipse_s({0, 0}, {1, 0}).is_point_inside({0, 0}));
    EXPECT_EQ(e.get_radius({1, 0}), Fix::from_int(2));
    // The direction need not have unit length, and its sign does not matter: (0, -3) gives the y
    // radius.
    EXPECT_EQ(e.get_radius({0, -3}), Fix::from_int(1));
    EXPECT_THROW(e.get_radius(FixVec2::zero), DivideByZeroException);
    EXPECT_THROW(FixEllipse_s({0, 0}, {0, 1}).get_radius({1, 0}), DivideByZeroException);
}

TEST(FixModifier, AppliesEachModification)
{
    struct Case {
        ValueModificationEnum modification;
        int32_t start;
        int32_t expected;
    };
    // The operand is 2 in each case, and both numbers are whole units. The last row uses a number
    // outside the listed modifications, which must leave the value unchanged.
    const Case cases[] = {
        {ValueModificationEnum::none, 3, 3},
        {ValueModificationEnum::replace, 3, 2},
        {ValueModificationEnum::add, 3, 5},
        {ValueModificationEnum::min, 3, 2},
        {ValueModificationEnum::min, 1, 1},
        {ValueModificationEnum::max, 1, 2},
        {ValueModificationEnum::max, 3, 3},
        {static_cast<ValueModificationEnum>(7), 3, 3},
    };
    for (const Case& c : cases) {
        Fix value = c.start;
        FixModifier_s{c.modification, 2}.execute(value);
        EXPECT_EQ(value, Fix::from_int(c.expected)) << static_cast<int32_t>(c.modification) << " on " << c.start;
    }
    // Adding wraps like ordinary Fix addition and does not saturate.
    Fix wrapped = Fix::MaxValue;
    FixModifier_s{ValueModificationEnum::add, Fix(1)}.execute(wrapped);
    EXPECT_EQ(wrapped, Fix::MinValue);
}

TEST(FixLineSegment2d, ConstructorNormalAndVerticality)
{
    // A zero normal asks the constructor to derive one. The direction (x, y) is turned to (y, -x)
    // and scaled to unit length, so (1, 0) gives (0, -1).
    EXPECT_EQ(FixLineSegment2d_s({0, 0}, {1, 0}, FixVec2::zero, 0, -1, false).n, FixVec2(0, -1));
    EXPECT_EQ(FixLineSegment2d_s({0, 0}, {0, 1}, FixVec2::zero, 0, -1, false).n, FixVec2(1, 0));
    // A given normal is kept as it is, unit or not.
    const FixLineSegment2d_s given({0, 0}, {0, 1}, {0, 3}, 4, 5, true);
    EXPECT_EQ(given.n, FixVec2(0, 3));
    EXPECT_EQ(given.uid, 4u);
    EXPECT_EQ(given.zoneId, 5);
    EXPECT_TRUE(given.isInfinite);
    EXPECT_FALSE(given.isContigousWithPrevious);
    // Two equal points have no direction, so scaling the derived normal to unit length divides by
    // zero.
    EXPECT_THROW(FixLineSegment2d_s({1, 1}, {1, 1}, FixVec2::zero, 0, -1, false), DivideByZeroException);

    // The end points are the same in each call, so the answers differ through the normal alone.
    // The boundary for n.y lies between 0.24 and 0.25.
    auto vertical = [](FixVec2 n) { return FixLineSegment2d_s({0, 0}, {1, 0}, n, 0, -1, false).IsVertical(); };
    EXPECT_TRUE(vertical({0, 1}));
    EXPECT_FALSE(vertical({1, 0}));
    EXPECT_FALSE(vertical({Fix::from_float(0.97f), Fix::from_float(0.24f)}));
    EXPECT_TRUE(vertical({Fix::from_float(0.96f), Fix::from_float(0.25f)}));
}

TEST(FixLineSegment2d, TempListIsOnePerThreadAndEmptiedOnEveryAccess)
{
    ListOfStruct<FixLineSegment2d_s>& mine = FixLineSegment2d_s::TempList();
    mine.add(FixLineSegment2d_s({0, 0}, {1, 0}, FixVec2::zero, 0, -1, false));
    ListOfStruct<FixLineSegment2d_s>* other = nullptr;
    // The pointer is only compared, not followed, because the thread that obtained the list has
    // already been joined.
    std::thread([&other] { other = &FixLineSegment2d_s::TempList(); }).join();
    EXPECT_NE(other, &mine);
    // The count is read through the saved reference, as another TempList call would empty the list
    // first. The 1 also shows that the other thread's access did not touch this list.
    EXPECT_EQ(mine.Count(), 1);
    EXPECT_EQ(&FixLineSegment2d_s::TempList(), &mine);
    EXPECT_EQ(mine.Count(), 0);
    // Emptying resets the count, while the backing array keeps its room for at least 16 segments.
    EXPECT_GE(mine.Array().Length(), 16);
}

TEST(FixShapesFloat, ConvertEachComponent)
{
    // The chosen floats are exact in binary, so the conversion has nothing to round and equality
    // can be required.
    const FixBoundingBox2d_s box(BoundingBox2d_s(Vec2(-1.5f, 0), Vec2(2, 0.25f)));
    EXPECT_EQ(box, FixBoundingBox2d_s(Fix(-0x18000), Fix(0), Fix(0x20000), Fix(0x4000)));
    const BoundingBox2d_s back = static_cast<BoundingBox2d_s>(box);
    EXPECT_EQ(back.min.x, -1.5f);
    EXPECT_EQ(back.max.y, 0.25f);
    const Ellipse_s e = FixEllipse_s({1, 2}, {Fix(0x8000), 3}).obsolete_float();
    EXPECT_EQ(e.position.y, 2.0f);
    EXPECT_EQ(e.radius.x, 0.5f);
}
