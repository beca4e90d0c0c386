// Expected raw results of the collision sweeps and of the L-shape and hexagon
// triangulations were derived with the independent integer model
// tests/core/collision_reference_model.py; the square's triangles and the
// boundary cases of the point test are worked by hand in the comments.
#include "core/zone.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr FixVec2 raw2(int32_t x, int32_t y) { return {Fix(x), Fix(y)}; }

// (-1, -1), (-1, 1), (1, 1), (1, -1): clockwise.
Zone_s unit_square() { return Zone_s(Rect_s(0, 0, 2, 2)); }

std::vector<FixVec2> vertices(const Array<FixVec2>& a) { return std::vector<FixVec2>(a.begin(), a.end()); }

} // namespace

TEST(Zone, RectangleGivesClockwiseVertices)
{
    const Zone_s z = unit_square();
    EXPECT_EQ(vertices(z.pointArray), (std::vector<FixVec2>{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}));
    EXPECT_TRUE(z.IsNormalInward());
    EXPECT_FALSE(z.get_inverted().IsNormalInward());
    EXPECT_FALSE(z.is_normal_outwards());
    EXPECT_TRUE(z._triangleArray.is_null());
    // Fractions are truncated after the single-precision arithmetic.
    const Zone_s r(Rect_s(0.1f, 0, 1, 1));
    EXPECT_EQ(r.pointArray[0], FixVec2(Fix::from_float(0.1f - 0.5f), Fix::from_float(-0.5f)));
    const BoundingBox2d_s bounds = z.get_bounds();
    EXPECT_EQ(bounds.min.x, -1.0f);
    EXPECT_EQ(bounds.max.y, 1.0f);
}

TEST(Zone, PointInsideIsHalfOpenOnTheBoundary)
{
    // By hand: only the two upright edges can count. The left edge (x = -1)
    // adds 1 for points right of it with -1 < y <= 1; the right edge (x = 1)
    // subtracts 1 only for points right of it, so -1 < x <= 1 is inside.
    const Zone_s z = unit_square();
    struct Case {
        FixVec2 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{1, 0}, true}, {{-1, 0}, false}, {{0, 1}, true}, {{0, -1}, false},
        {{2, 0}, false}, {{0, 2}, false}, {{Fix(0xFFFF), Fix(-0xFFFF)}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(z.is_point_inside(c.p), c.inside) << testing::PrintToString(c.p);
    // Twice round the same square: winding number 2 is still inside.
    const Zone_s twice(Array<FixVec2>{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    EXPECT_TRUE(twice.is_point_inside({0, 0}));
    // A slanted edge: the triangle (0, 0), (0, 4), (4, 0) holds (1, 1) and not (3, 3).
    const Zone_s triangle(Array<FixVec2>{{0, 0}, {0, 4}, {4, 0}});
    EXPECT_TRUE(triangle.is_point_inside({1, 1}));
    EXPECT_FALSE(triangle.is_point_inside({3, 3}));
}

TEST(Zone, MissingOrEmptyZonesHoldNothing)
{
    for (Zone_s z : {Zone_s(), Zone_s(Array<FixVec2>(0)), Zone_s(Array<FixVec2>{{1, 1}})}) {
        EXPECT_TRUE(z.IsEmpty());
        EXPECT_FALSE(z.is_point_inside({1, 1}));
        EXPECT_FALSE(z.IsNormalInward());
        ListOfStruct<FixLineSegment2d_s>& s = FixLineSegment2d_s::TempList();
        z.add_potential_collision_lines(s, FixBoundingBox2d_s(-9, -9, 9, 9), 1, 1, FixVec2::zero, false, false);
        EXPECT_EQ(s.Count(), 0);
        FixVec2 move(1, 0), normal(5, 5);
        EXPECT_FALSE(z.simulate_collision({{0, 0}, {1, 1}}, move, normal));
        EXPECT_EQ(move, FixVec2(1, 0));
        EXPECT_EQ(normal, FixVec2::zero);
        EXPECT_EQ(z.get_triangulated().Length(), 0);
        EXPECT_EQ(z.triangulated_naive().Length(), 0);
    }
    EXPECT_EQ(Zone_s().get_bounds().max.x, 0.0f);
    Zone_s single(Array<FixVec2>{{1, 1}});
    single.translate(FixVec2(1, 1));
    EXPECT_EQ(single.get_bounds().max.x, 2.0f);
    EXPECT_THROW(Zone_s(Array<FixVec2>(0)).point_at(0), IndexOutOfRangeException);
    EXPECT_THROW(Zone_s().point_at(1), IndexOutOfRangeException);
}

TEST(Zone, PointAtWrapsAndClonesAreIndependent)
{
    Zone_s z = unit_square();
    EXPECT_EQ(z.point_at(-1), FixVec2(1, -1));
    EXPECT_EQ(z.point_at(4), FixVec2(-1, -1));
    EXPECT_EQ(z.point_at(-4), FixVec2(-1, -1));
    EXPECT_EQ(z.point_at(6), FixVec2(1, 1));
    EXPECT_THROW(z.point_at(-5), IndexOutOfRangeException);
    const Zone_s clone = z.create_clone();
    const Zone_s inverted = z.get_inverted();
    EXPECT_EQ(vertices(inverted.pointArray), (std::vector<FixVec2>{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}));
    z.get_triangulated();
    z.translate(FixVec2(2, 0));
    EXPECT_EQ(z.point_at(0), FixVec2(1, -1));
    EXPECT_EQ(clone.point_at(0), FixVec2(-1, -1));
    // The triangles built before the move are dropped and rebuilt where the zone is now.
    EXPECT_EQ(z.get_triangulated()[0], FixVec2(1, -1));
    z.translate(Vec2(0.5f, 0));
    EXPECT_EQ(z.point_at(0), FixVec2(Fix(0x18000), Fix(-0x10000)));
}

TEST(Zone, EarClippingGivesClockwiseTriangles)
{
    // By hand: every corner of the clockwise square is convex; the first ear
    // is (P0, P1, P2), then the three left (P0, P2, P3).
    Zone_s square = unit_square();
    const std::vector<FixVec2> expected{{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    EXPECT_EQ(vertices(square.get_triangulated()), expected);
    EXPECT_TRUE(square.get_triangulated().same_instance(square._triangleArray));
    // Counter-clockwise vertices are reversed first: the same triangles.
    Zone_s reversed = unit_square().get_inverted();
    EXPECT_EQ(vertices(reversed.get_triangulated()), expected);

    Zone_s l(Array<FixVec2>{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}});
    EXPECT_EQ(vertices(l.get_triangulated()),
              (std::vector<FixVec2>{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {4, 2}, {4, 0}, {0, 0}, {2, 4}, {2, 2}, {0, 0}, {2, 2}, {4, 0}}));
    Zone_s hexagon(Array<FixVec2>{{0, 0}, {-1, 2}, {0, 4}, {2, 4}, {3, 2}, {2, 0}});
    EXPECT_EQ(vertices(hexagon.get_triangulated()),
              (std::vector<FixVec2>{{0, 0}, {-1, 2}, {0, 4}, {0, 4}, {2, 4}, {3, 2}, {3, 2}, {2, 0}, {0, 0}, {0, 0}, {0, 4}, {3, 2}}));
    // Every triangle turns clockwise and the reflex corner (2, 2) of the L lies on no triangle.
    const Array<FixVec2>& t = l.get_triangulated();
    for (int32_t i = 0; i < t.Length(); i += 3) EXPECT_TRUE(math::is_convex(t[i], t[i + 1], t[i + 2])) << "triangle " << i / 3;
    EXPECT_FALSE(math::is_point_on_triangle(t, {2, 2}));
    EXPECT_TRUE(math::is_point_on_triangle(t, {Fix(0x18000), 2}));
    EXPECT_FALSE(math::is_point_on_triangle(t, {1, 1})); // on an edge
    EXPECT_FALSE(math::is_point_on_triangle(t, {3, 3}));

    EXPECT_EQ(vertices(hexagon.triangulated_naive()),
              (std::vector<FixVec2>{{0, 0}, {-1, 2}, {0, 4}, {0, 0}, {0, 4}, {2, 4}, {0, 0}, {2, 4}, {3, 2}, {0, 0}, {3, 2}, {2, 0}}));
}

TEST(Zone, EarClippingFallsBackWhenNoEarIsFound)
{
    // Collinear vertices are never convex, so a "polygon" on one line has no
    // ear: the fallback drops vertices until three are left.
    Zone_s line(Array<FixVec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    const Array<FixVec2>& t = line.get_triangulated();
    EXPECT_EQ(t.Length(), 3);
    // So has a zone whose vertices all coincide.
    Zone_s point(Array<FixVec2>{{2, 2}, {2, 2}, {2, 2}, {2, 2}});
    EXPECT_EQ(vertices(point.get_triangulated()), (std::vector<FixVec2>(3, FixVec2(2, 2))));
    EXPECT_FALSE(point.is_point_inside({2, 2}));
}

TEST(Zone, GatheringMirrorsFlipsAndSkipsWhatIsOutOfReach)
{
    const Zone_s z = unit_square();
    const FixBoundingBox2d_s everywhere(-9, -9, 9, 9);
    struct Case {
        bool flip;
        bool mirror;
        FixVec2 first1, first2;
    };
    // The first edge (-1, -1) -> (-1, 1), moved by (5, 0) after the mirror.
    const Case cases[] = {
        {false, false, {4, -1}, {4, 1}},
        {true, false, {4, 1}, {4, -1}},
        {false, true, {6, 1}, {6, -1}},
        {true, true, {6, -1}, {6, 1}},
    };
    for (const Case& c : cases) {
        ListOfStruct<FixLineSegment2d_s>& s = FixLineSegment2d_s::TempList();
        z.add_potential_collision_lines(s, FixBoundingBox2d_s(-20, -20, 20, 20), 3, 4, {5, 0}, c.flip, c.mirror);
        ASSERT_EQ(s.Count(), 4);
        const FixLineSegment2d_s& first = s.Array()[0];
        EXPECT_EQ(first.v1, c.first1) << c.flip << c.mirror;
        EXPECT_EQ(first.v2, c.first2) << c.flip << c.mirror;
        EXPECT_EQ(first.uid, 3u);
        EXPECT_EQ(first.zoneId, 4);
        EXPECT_FALSE(first.isInfinite);
    }
    // Unmirrored and unflipped, the normals of a clockwise zone point inward.
    ListOfStruct<FixLineSegment2d_s>& s = FixLineSegment2d_s::TempList();
    z.add_potential_collision_lines(s, everywhere, 0, 0, FixVec2::zero, false, false);
    EXPECT_EQ(s.Array()[0].n, FixVec2(1, 0));
    EXPECT_EQ(s.Array()[1].n, FixVec2(0, -1));
    // A box that only touches the right edge at x = 1 gathers that edge alone.
    ListOfStruct<FixLineSegment2d_s>& touching = FixLineSegment2d_s::TempList();
    z.add_potential_collision_lines(touching, FixBoundingBox2d_s(FixVec2(1, Fix(-0x8000)), FixVec2(3, Fix(0x8000))), 0, 0, FixVec2::zero, false, false);
    ASSERT_EQ(touching.Count(), 1);
    EXPECT_EQ(touching.Array()[0].v1, FixVec2(1, 1));
    // An edge whose ends coincide is skipped.
    const Zone_s repeated(Array<FixVec2>{{0, 0}, {0, 0}, {0, 1}, {1, 0}});
    ListOfStruct<FixLineSegment2d_s>& r = FixLineSegment2d_s::TempList();
    repeated.add_potential_collision_lines(r, everywhere, 0, 0, FixVec2::zero, false, false);
    EXPECT_EQ(r.Count(), 3);
}

TEST(Zone, EllipseStopsInsideAndPassesFromOutside)
{
    const Zone_s room(Array<FixVec2>{{-10, -10}, {-10, 10}, {10, 10}, {10, -10}});
    // A unit circle moving 9.5 toward the right edge stops 1.0001068115234375
    // from it (10.0 - raw 589817), with the edge's inward normal.
    FixVec2 move(Fix(0x98000), 0), normal;
    EXPECT_TRUE(room.simulate_collision({{0, 0}, {1, 1}}, move, normal));
    EXPECT_EQ(move, raw2(589817, 0));
    EXPECT_EQ(normal, FixVec2(-1, 0));
    // From outside the edges face away: not stopped (sub-steps of 3 / 5 sum to raw -196605).
    FixVec2 in(-3, 0), none;
    EXPECT_FALSE(room.simulate_collision({{12, 0}, {1, 1}}, in, none));
    EXPECT_EQ(in, raw2(-196605, 0));
    EXPECT_EQ(none, FixVec2::zero);
    // An ellipse of radius (2, 1) moving up and right meets the top edge.
    FixVec2 slanted(4, 12), top;
    EXPECT_TRUE(room.simulate_collision({{0, 0}, {2, 1}}, slanted, top));
    EXPECT_EQ(slanted, raw2(218451, 589817));
    EXPECT_EQ(top, FixVec2(0, -1));
}

TEST(Zone, DegenerateCollisionInput)
{
    const Zone_s room(Array<FixVec2>{{-10, -10}, {-10, 10}, {10, 10}, {10, 10}, {10, -10}});
    // A radius with a zero component has no unit-circle space: nothing is hit.
    for (const FixVec2 radius : {FixVec2::zero, FixVec2(0, 1), FixVec2(1, 0)}) {
        FixVec2 move(Fix(0x98000), 0), normal(5, 5);
        EXPECT_FALSE(room.simulate_collision({{0, 0}, radius}, move, normal)) << testing::PrintToString(radius);
        EXPECT_EQ(move, FixVec2(Fix(0x98000), 0));
        EXPECT_EQ(normal, FixVec2::zero);
    }
    FixVec2 normal;
    // A move far below half the radius still makes one sub-step; the
    // repeated vertex (10, 10) is an edge without direction and is skipped.
    FixVec2 tiny = raw2(1, 0);
    EXPECT_FALSE(room.simulate_collision({{0, 0}, {4, 4}}, tiny, normal));
    EXPECT_EQ(tiny, raw2(1, 0));
    FixVec2 right(Fix(0x98000), 0);
    EXPECT_TRUE(room.simulate_collision({{0, 0}, {1, 1}}, right, normal));
    EXPECT_EQ(right, raw2(589817, 0));
}

TEST(Zone, AnEndPointExactlyOnAFarCornerIsPushedAlongTheEdgeNormal)
{
    // The long top edge (0, 0) -> b rises slightly; its rounded projection
    // of b itself lies beyond b, so an end point landing exactly on b is a
    // corner contact at distance 0, which has no direction of its own.
    const FixVec2 b = raw2(50 * 65536 + 12345, 65536 + 777);
    const Zone_s wedge(Array<FixVec2>{{0, 0}, b, {b.x, Fix::from_int(-20)}, {0, -20}});
    const FixVec2 step = raw2(0x8000, 19661);
    FixVec2 move = step, normal;
    EXPECT_TRUE(wedge.simulate_collision({b - step, {1, 1}}, move, normal));
    EXPECT_EQ(move, raw2(0, -1));
    EXPECT_EQ(normal, raw2(-37514, -53736));
}

TEST(Zone, TheEdgeEndsReachRaw7BeyondTheEndAndRaw6BeforeTheStart)
{
    // A ceiling at y = 10 that meets an upward wall at x = 0, on its right
    // (ceiling ending there) or on its left (ceiling starting there). A unit
    // circle rises 0.5 to end 0.5 under the ceiling's line, a few raw steps
    // past that end, drifting away from the wall so that the wall is skipped.
    // Up to raw 7 past the end (raw 6 before the start) the end point is
    // still over the edge and pushed along its normal; one step further it
    // is pushed away from the corner, a little off the vertical.
    const Zone_s ceilingEndsAtWall(Array<FixVec2>{{-10, -10}, {-10, 10}, {0, 10}, {0, 20}, {10, 20}, {10, -10}});
    const Zone_s ceilingStartsAtWall(Array<FixVec2>{{-10, -10}, {-10, 20}, {0, 20}, {0, 10}, {10, 10}, {10, -10}});
    struct Case {
        const Zone_s* zone;
        int32_t endX;
        int32_t drift;
        FixVec2 move;
        FixVec2 normal;
    };
    const Case cases[] = {
        {&ceilingEndsAtWall, 7, 1, raw2(1, -7), raw2(0, -65536)},
        {&ceilingEndsAtWall, 8, 1, raw2(9, -7), raw2(16, -65536)},
        {&ceilingStartsAtWall, -6, -1, raw2(-1, -7), raw2(0, -65536)},
        {&ceilingStartsAtWall, -7, -1, raw2(-8, -7), raw2(-14, -65536)},
    };
    for (const Case& c : cases) {
        FixVec2 move(Fix(c.drift), Fix(0x8000)), normal;
        EXPECT_TRUE(c.zone->simulate_collision({{Fix(c.endX - c.drift), 9}, {1, 1}}, move, normal)) << "end x " << c.endX;
        EXPECT_EQ(move, c.move) << "end x " << c.endX;
        EXPECT_EQ(normal, c.normal) << "end x " << c.endX;
    }
}
