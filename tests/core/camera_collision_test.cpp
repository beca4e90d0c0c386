// The expected offsets are worked by hand from the contraction and the two
// passes (the comments give the steps); every value is a whole or half unit,
// so no rounding enters them.
#include "core/camera_collision.h"
#include "core/zone.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

FixLineSegment2d_s segment(FixVec2 v1, FixVec2 v2, FixVec2 n = FixVec2::zero)
{
    return FixLineSegment2d_s(v1, v2, n, 9, 2, false);
}

ListOfStruct<FixLineSegment2d_s>& scratch(std::initializer_list<FixLineSegment2d_s> segments)
{
    ListOfStruct<FixLineSegment2d_s>& list = FixLineSegment2d_s::TempList();
    for (const FixLineSegment2d_s& s : segments) list.add(s);
    return list;
}

// The corrected offset of a view 8.0 wide and 4.0 high.
FixVec2 corrected(std::initializer_list<FixLineSegment2d_s> segments, FixVec2 position, FixVec2 offset, bool exchange = false)
{
    Fix height = 4;
    math::simulate_camera_collision_side_scroller(scratch(segments), position, 8, height, offset, exchange);
    EXPECT_EQ(height, Fix::from_int(4));
    return offset;
}

// A side wall at x = 10 whose free side is -x, and one at x = 4 facing +x.
const FixLineSegment2d_s rightWall = segment({10, -100}, {10, 100}, {-1, 0});
const FixLineSegment2d_s leftWall = segment({4, -100}, {4, 100}, {1, 0});

} // namespace

TEST(CameraCollision, SideWallsBoundTheCentreAcrossX)
{
    EXPECT_EQ(corrected({}, {12, 0}, {1, 1}), FixVec2(1, 1));
    // Contracted by half the width, 4.0, to x = 6: the centre 12 comes back to 6.
    EXPECT_EQ(corrected({rightWall}, {12, 0}, {0, 0}), FixVec2(-6, 0));
    // A centre at 5 is already left of 6.
    EXPECT_EQ(corrected({rightWall}, {5, 0}, {0, 0}), FixVec2(0, 0));
    // Contracted to 6 (upper bound) and 8 (lower bound): they cross, so the
    // centre goes midway, 6 / 2 + 8 / 2 = 7.
    EXPECT_EQ(corrected({rightWall, leftWall}, {0, 0}, {5, 0}), FixVec2(7, 0));
}

TEST(CameraCollision, FloorsBoundOnlyWhereTheirXSpanHoldsTheCentre)
{
    // A floor along y = 0 between x = 20 and 30, free side +y, contracted by
    // half the height to y = 2.
    const FixLineSegment2d_s floor = segment({30, 0}, {20, 0});
    EXPECT_EQ(corrected({floor}, {0, 0}, {0, 0}), FixVec2(0, 0));
    EXPECT_EQ(corrected({floor}, {25, 0}, {0, 0}), FixVec2(0, 2));
}

TEST(CameraCollision, ExchangeTurnsAVerticalLevelIntoASideScroller)
{
    // A ceiling at y = 10 facing -y. Exchanged, it is a side wall at x = 10
    // facing -x, contracted by the exchanged half size 2.0 to 8; the centre
    // 12 comes to 8, offset (-4, 0), returned as (0, -4).
    const FixLineSegment2d_s ceiling = segment({-100, 10}, {100, 10});
    EXPECT_EQ(ceiling.n, FixVec2(0, -1));
    EXPECT_EQ(corrected({ceiling}, {0, 12}, {0, 0}, true), FixVec2(0, -4));
}

TEST(CameraCollision, TheViewStaysInsideAGatheredRoom)
{
    // The room (0, 0) .. (40, 20) in clockwise order, so its edge normals point
    // inward. Contracted: walls at x = 4 and 36, floor at y = 2, ceiling at
    // y = 18. The centre (1, 1) goes to x = 4 first, then to y = 2.
    Zone_s room(Array<FixVec2>{{0, 0}, {0, 20}, {40, 20}, {40, 0}});
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    room.add_potential_collision_lines(segments, FixBoundingBox2d_s(-100, -100, 100, 100), 0, 0, FixVec2::zero, false, false);
    FixVec2 offset;
    Fix height = 4;
    math::simulate_camera_collision_side_scroller(segments, {1, 1}, 8, height, offset, false);
    EXPECT_EQ(offset, FixVec2(3, 1));
    // A centre already inside stays where it is.
    ListOfStruct<FixLineSegment2d_s>& again = FixLineSegment2d_s::TempList();
    room.add_potential_collision_lines(again, FixBoundingBox2d_s(-100, -100, 100, 100), 0, 0, FixVec2::zero, false, false);
    FixVec2 inside(1, 1);
    math::simulate_camera_collision_side_scroller(again, {20, 10}, 8, height, inside, false);
    EXPECT_EQ(inside, FixVec2(1, 1));
}

TEST(ContractCollisions, JoinsContiguousSideWallsWithACorner)
{
    // S0 runs down x = 0 facing -x; S1 starts where S0 ends and leans to
    // (1, 10), facing +x and slightly -y. Contracted by (4, 2): S0 to x = -4,
    // S1 starts at (4, -10). D = (4, -10) - (-4, -10) = (8, 0), p = (0, -8),
    // p . n1 = -8 x n1.y > 0: a corner from (-4, -10) to (4, -10), normal (0, -1).
    ListOfStruct<FixLineSegment2d_s>& s = scratch({segment({0, 10}, {0, -10}), segment({0, -10}, {1, 10})});
    math::contract_collisions(s, {4, 2});
    ASSERT_EQ(s.Count(), 3);
    const Array<FixLineSegment2d_s>& a = s.Array();
    EXPECT_FALSE(a[0].isContigousWithPrevious);
    EXPECT_TRUE(a[1].isContigousWithPrevious);
    EXPECT_EQ(a[0].v1, FixVec2(-4, 10));
    EXPECT_EQ(a[0].v2, FixVec2(-4, -10));
    EXPECT_EQ(a[1].v1, FixVec2(4, -10));
    EXPECT_EQ(a[1].v2, FixVec2(5, 10));
    EXPECT_EQ(a[2].v1, FixVec2(-4, -10));
    EXPECT_EQ(a[2].v2, FixVec2(4, -10));
    EXPECT_EQ(a[2].n, FixVec2(0, -1));
    EXPECT_TRUE(a[2].isContigousWithPrevious);
    EXPECT_EQ(a[2].uid, 0u);
    EXPECT_EQ(a[2].zoneId, -1);

    // Leaning the other way (n1.y > 0) the corner would face away: none.
    ListOfStruct<FixLineSegment2d_s>& t = scratch({segment({0, 10}, {0, -10}), segment({0, -10}, {-1, 10})});
    math::contract_collisions(t, {4, 2});
    EXPECT_EQ(t.Count(), 2);
    EXPECT_TRUE(t.Array()[1].isContigousWithPrevious);
}

TEST(ContractCollisions, ProlongsASlopeMeetingAWallThatFacesTheSameWay)
{
    // S0 a side wall facing +x; S1 a slope from (0, 0) to (10, 2) facing
    // down and slightly +x: both its neighbours (S0 twice) face +x, so it is
    // prolonged at both ends. Contracted by (4, 2): a = (4, -2), b = (14, 0);
    // caps (4, -2) -> (-6, -4) and (14, 0) -> (24, 2), with the slope's normal.
    ListOfStruct<FixLineSegment2d_s>& s = scratch({segment({0, -10}, {0, 0}), segment({0, 0}, {10, 2})});
    const FixVec2 slopeNormal = s.Array()[1].n;
    math::contract_collisions(s, {4, 2});
    ASSERT_EQ(s.Count(), 4);
    const Array<FixLineSegment2d_s>& a = s.Array();
    EXPECT_FALSE(a[1].isContigousWithPrevious);
    EXPECT_EQ(a[0].v1, FixVec2(4, -10));
    EXPECT_EQ(a[1].v1, FixVec2(4, -2));
    EXPECT_EQ(a[1].v2, FixVec2(14, 0));
    EXPECT_EQ(a[2].v1, FixVec2(4, -2));
    EXPECT_EQ(a[2].v2, FixVec2(-6, -4));
    EXPECT_EQ(a[3].v1, FixVec2(14, 0));
    EXPECT_EQ(a[3].v2, FixVec2(24, 2));
    EXPECT_EQ(a[2].n, slopeNormal);
    EXPECT_EQ(a[3].n, slopeNormal);
    EXPECT_FALSE(a[3].isContigousWithPrevious);
}

TEST(CameraCollision, SegmentsOfZeroLengthBoundLikeAPointOrNotAtAll)
{
    // A side wall shrunk to the point (10, 0), facing -x, still holds the
    // centre's y: contracted to x = 6 it bounds like the long wall.
    EXPECT_EQ(corrected({segment({10, 0}, {10, 0}, {-1, 0})}, {12, 0}, {0, 0}), FixVec2(-6, 0));
    // A segment without a normal bounds nothing, even where it holds the centre.
    EXPECT_EQ(corrected({FixLineSegment2d_s(), FixLineSegment2d_s()}, {0, 0}, {0, 0}), FixVec2(0, 0));
}

TEST(CameraCollision, ASideWallWithoutHeightSpanningTheCentreRaises)
{
    // A side-wall normal on a horizontal segment: the x interpolation divides by 0.
    EXPECT_THROW(corrected({segment({0, 0}, {10, 0}, {-1, 0})}, {5, 0}, {0, 0}), DivideByZeroException);
}
