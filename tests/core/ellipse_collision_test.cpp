// Expected raw results of the scenes were derived with the independent integer
// model tests/core/collision_reference_model.py (run it to reproduce them);
// the head-on scene is also worked by hand below.
#include "core/ellipse_collision.h"
#include "support/fix_geometry_printer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr Fix HEAD_ON_STOPS = Fix(-19661);  // -0.3
constexpr Fix ALWAYS_SLIDE = Fix(-0xA0000); // -10.0

constexpr FixVec2 raw2(int32_t x, int32_t y) { return {Fix(x), Fix(y)}; }

FixLineSegment2d_s wall(FixVec2 v1, FixVec2 v2, uint32_t uid, bool isInfinite = false)
{
    return FixLineSegment2d_s(v1, v2, FixVec2::zero, uid, -1, isInfinite);
}

// The thread's scratch list filled with the given segments, as the callers do.
ListOfStruct<FixLineSegment2d_s>& scratch(std::initializer_list<FixLineSegment2d_s> segments)
{
    ListOfStruct<FixLineSegment2d_s>& list = FixLineSegment2d_s::TempList();
    for (const FixLineSegment2d_s& s : segments) list.add(s);
    return list;
}

struct Sweep {
    bool touched;
    FixVec2 move;
    List<ContactPoint_s> contacts;
};

Sweep sweep(FixEllipse_s e, FixVec2 move, std::initializer_list<FixLineSegment2d_s> segments, Fix threshold, int32_t repeats = 0)
{
    Sweep result{false, move, List<ContactPoint_s>::make()};
    result.touched = math::new_simulate_collision(e, result.move, &scratch(segments), result.contacts, threshold, repeats);
    return result;
}

void expect_contact(const ContactPoint_s& c, FixVec2 position, FixVec2 normal, uint32_t uid, bool sliding)
{
    EXPECT_EQ(c.position, position);
    EXPECT_EQ(c.normal, normal);
    EXPECT_EQ(c.objectUid, uid);
    EXPECT_EQ(c.sliding, sliding);
}

// A floor along y = 0 whose free side is +y (the segment runs toward -x).
FixLineSegment2d_s floor_segment() { return wall({10, 0}, {-10, 0}, 1); }

} // namespace

TEST(EllipseCollision, NothingToDoLeavesTheMove)
{
    const FixEllipse_s unit({0, 0}, {1, 1});
    FixVec2 move(1, 0);
    EXPECT_FALSE(math::new_simulate_collision(unit, move, nullptr, {}, HEAD_ON_STOPS, 0));
    EXPECT_FALSE(math::new_simulate_collision(unit, move, &FixLineSegment2d_s::TempList(), {}, HEAD_ON_STOPS, 0));
    EXPECT_EQ(move, FixVec2(1, 0));
    FixVec2 still;
    EXPECT_FALSE(math::new_simulate_collision(unit, still, &scratch({floor_segment()}), {}, HEAD_ON_STOPS, 0));
    // A move that rounds to zero in unit-circle space (raw 1 over a radius of 4.0).
    FixVec2 tiny = raw2(1, 0);
    EXPECT_FALSE(math::new_simulate_collision({{0, 5}, {4, 4}}, tiny, &scratch({floor_segment()}), {}, HEAD_ON_STOPS, 0));
    EXPECT_EQ(tiny, raw2(1, 0));
}

TEST(EllipseCollision, SubStepsOfAtMostOneRadius)
{
    // 2.5 along x makes 3 sub-steps of 2.5 / 3 = raw 54613; a wall far away
    // touches none, and the sum is one raw step short of 2.5.
    const Sweep s = sweep({{0, 0}, {1, 1}}, {Fix(0x28000), Fix(0)}, {wall({100, 5}, {100, -5}, 1)}, HEAD_ON_STOPS);
    EXPECT_FALSE(s.touched);
    EXPECT_EQ(s.move, raw2(163839, 0));
    EXPECT_EQ(s.contacts.Count(), 0);
}

TEST(EllipseCollision, HeadOnStopsOrSlidesToTheSamePlace)
{
    // By hand: unit circle at the origin, wall x = 2.0 facing -x, move 1.5 in
    // 2 sub-steps of 0.75. The second ends 0.5 from the wall; cosine -1.0;
    // offset = (-1, 0) x (1.0 - 0.5) = -0.5, times 1.001 (raw 0x10041) =
    // raw -32800; end = 98304 - 32800 = 65504: 1.0 + 0.001 x 0.5 from the wall.
    for (const auto& [threshold, sliding] : {std::pair{HEAD_ON_STOPS, false}, std::pair{ALWAYS_SLIDE, true}}) {
        const Sweep s = sweep({{0, 0}, {1, 1}}, {Fix(0x18000), Fix(0)}, {wall({2, 5}, {2, -5}, 7)}, threshold);
        EXPECT_TRUE(s.touched);
        EXPECT_EQ(s.move, raw2(65504, 0));
        ASSERT_EQ(s.contacts.Count(), 1);
        expect_contact(s.contacts[0], {2, 0}, {-1, 0}, 7, sliding);
    }
}

TEST(EllipseCollision, GlancingMovesSlideSteepOnesStop)
{
    // Unit circle at (0, 1.25) moving 1.5 toward the floor at 10 degrees
    // (cosine about -0.17): it slides and keeps its component along the floor.
    const FixVec2 shallow = raw2(96811, -17070);
    const Sweep slide = sweep({{0, Fix(0x14000)}, {1, 1}}, shallow, {floor_segment()}, HEAD_ON_STOPS);
    EXPECT_TRUE(slide.touched);
    EXPECT_EQ(slide.move, raw2(96812, -16383));
    ASSERT_EQ(slide.contacts.Count(), 1);
    expect_contact(slide.contacts[0], raw2(96820, 0), {0, 1}, 1, true);

    // At 45 degrees (cosine about -0.71) it stops at the first contact ...
    const FixVec2 steep = raw2(69511, -69511);
    const Sweep stop = sweep({{0, Fix(0x14000)}, {1, 1}}, steep, {floor_segment()}, HEAD_ON_STOPS);
    EXPECT_EQ(stop.move, raw2(16351, -16350));
    ASSERT_EQ(stop.contacts.Count(), 2);
    expect_contact(stop.contacts[0], raw2(34760, 0), {0, 1}, 1, false);
    expect_contact(stop.contacts[1], raw2(51120, 0), {0, 1}, 1, false);
    // ... unless it is told to always slide.
    const Sweep forced = sweep({{0, Fix(0x14000)}, {1, 1}}, steep, {floor_segment()}, ALWAYS_SLIDE);
    EXPECT_EQ(forced.move, raw2(69512, -16350));
    expect_contact(forced.contacts[1], raw2(69520, 0), {0, 1}, 1, true);
}

TEST(EllipseCollision, EllipsesWorkInUnitCircleSpaceAndReportWorldUnits)
{
    // Radius (2.0, 1.0): segments, position and move are divided by the
    // radius, the results multiplied back; the segment list is rescaled.
    ListOfStruct<FixLineSegment2d_s>& segments = scratch({floor_segment()});
    FixVec2 move(Fix(0x18000), Fix(-0x8000));
    List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
    EXPECT_TRUE(math::new_simulate_collision({{0, Fix(0x14000)}, {2, 1}}, move, &segments, contacts, ALWAYS_SLIDE, 0));
    EXPECT_EQ(move, raw2(98304, -16368));
    ASSERT_EQ(contacts.Count(), 1);
    expect_contact(contacts[0], raw2(98300, 0), {0, 1}, 1, true);
    EXPECT_EQ(segments.Array()[0].v1, FixVec2(5, 0));
}

TEST(EllipseCollision, IgnoresWallsFacingAlongTheMoveButTestsParallelOnes)
{
    // The wall at x = 1.5 faces +x, like the move: ignored.
    const Sweep away = sweep({{0, 0}, {1, 1}}, {1, 0}, {wall({Fix(0x18000), -5}, {Fix(0x18000), 5}, 1)}, HEAD_ON_STOPS);
    EXPECT_FALSE(away.touched);
    EXPECT_EQ(away.move, FixVec2(1, 0));
    // A floor 0.5 below a move along it is a contact (cosine 0): pushed up to
    // 1.0 and a bit, then the new move is cut to the length of the old, 0.5.
    const Sweep parallel = sweep({{0, Fix(0x8000)}, {1, 1}}, {Fix(0x8000), 0}, {floor_segment()}, HEAD_ON_STOPS);
    EXPECT_TRUE(parallel.touched);
    EXPECT_EQ(parallel.move, raw2(23159, 23183));
    ASSERT_EQ(parallel.contacts.Count(), 1);
    expect_contact(parallel.contacts[0], raw2(32760, 0), {0, 1}, 1, true);
}

TEST(EllipseCollision, OfEqualDistancesTheEarlierSegmentIsTheContact)
{
    const Sweep s = sweep({{0, 0}, {1, 1}}, {Fix(0x18000), 0}, {wall({2, 5}, {2, -5}, 11), wall({2, 1}, {2, -1}, 12)}, HEAD_ON_STOPS);
    EXPECT_EQ(s.move, raw2(65504, 0));
    ASSERT_EQ(s.contacts.Count(), 1);
    EXPECT_EQ(s.contacts[0].objectUid, 11u);
}

TEST(EllipseCollision, InfiniteSegmentsBlockEverythingBehindThem)
{
    // One pass from the origin by 6.0 against a wall at x = 1.0 facing -x:
    // the end point is 5.0 behind it.
    for (const bool infinite : {true, false}) {
        ListOfStruct<FixLineSegment2d_s>& segments = scratch({wall({1, 5}, {1, -5}, 5, infinite)});
        FixVec2 move(6, 0);
        int32_t repeats = 0;
        List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
        const bool touched = math::simulate_collision_internal({0, 0}, move, segments, repeats, contacts, HEAD_ON_STOPS, {1, 1});
        EXPECT_EQ(touched, infinite);
        EXPECT_EQ(move, infinite ? raw2(-390, 0) : FixVec2(6, 0));
        EXPECT_EQ(contacts.Count(), infinite ? 1 : 0);
    }
}

TEST(EllipseCollision, RepeatBudgetAddsPassesAndContacts)
{
    // A corner of the floor and a wall at x = 3.0 facing -x; unit circle at
    // (0, 1.5) moving (3, -1) in 4 sub-steps, always sliding.
    struct Case {
        int32_t repeats;
        FixVec2 move;
        std::vector<std::pair<FixVec2, uint32_t>> contacts;
    };
    const Case cases[] = {
        {0, raw2(131007, -49136), {{raw2(147460, 0), 1}, {raw2(196608, 49168), 2}}},
        {3, raw2(131023, -32752), {{raw2(147460, 0), 1}, {raw2(196608, 65552), 2}, {raw2(196608, 49168), 2}, {raw2(131020, 0), 1}}},
    };
    for (const Case& c : cases) {
        const Sweep s = sweep({{0, Fix(0x18000)}, {1, 1}}, {3, -1}, {floor_segment(), FixLineSegment2d_s({3, -10}, {3, 10}, {-1, 0}, 2, -1, false)},
                              ALWAYS_SLIDE, c.repeats);
        EXPECT_EQ(s.move, c.move) << "repeats " << c.repeats;
        ASSERT_EQ(s.contacts.Count(), static_cast<int32_t>(c.contacts.size()));
        for (int32_t i = 0; i < s.contacts.Count(); ++i) {
            EXPECT_EQ(s.contacts[i].position, c.contacts[static_cast<size_t>(i)].first) << "contact " << i;
            EXPECT_EQ(s.contacts[i].objectUid, c.contacts[static_cast<size_t>(i)].second) << "contact " << i;
        }
    }
}

TEST(EllipseCollision, DegenerateInputRaisesNothing)
{
    // A zero radius has no unit-circle space: nothing is touched, the move
    // and the segments stay as they were.
    for (const FixVec2 radius : {FixVec2(0, 1), FixVec2(1, 0), FixVec2::zero}) {
        ListOfStruct<FixLineSegment2d_s>& segments = scratch({wall({1, 5}, {1, -5}, 1)});
        FixVec2 move(3, 0);
        const List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
        EXPECT_FALSE(math::new_simulate_collision({{0, 0}, radius}, move, &segments, contacts, HEAD_ON_STOPS, 2)) << testing::PrintToString(radius);
        EXPECT_EQ(move, FixVec2(3, 0));
        EXPECT_EQ(contacts.Count(), 0);
        EXPECT_EQ(segments.Array()[0].v1, FixVec2(1, 5));
        int32_t repeats = 2;
        FixVec2 pass(3, 0);
        EXPECT_FALSE(math::simulate_collision_internal({0, 0}, pass, segments, repeats, contacts, HEAD_ON_STOPS, radius));
        EXPECT_EQ(pass, FixVec2(3, 0));
    }
    // A segment without a normal (as a default-made one is) blocks nothing,
    // even the same wall as a segment with one.
    FixLineSegment2d_s unset;
    unset.v1 = {2, 5};
    unset.v2 = {2, -5};
    const Sweep blind = sweep({{0, 0}, {2, 1}}, {Fix(0x18000), 0}, {unset, FixLineSegment2d_s()}, HEAD_ON_STOPS);
    EXPECT_FALSE(blind.touched);
    EXPECT_EQ(blind.contacts.Count(), 0);
    // A segment whose ends coincide is a wall the size of a point with its
    // normal: here a point at (2, 0) facing -x stops a head-on move like a wall.
    const Sweep point = sweep({{0, 0}, {1, 1}}, {Fix(0x18000), 0}, {FixLineSegment2d_s({2, 0}, {2, 0}, {-1, 0}, 3, -1, false)}, HEAD_ON_STOPS);
    EXPECT_TRUE(point.touched);
    EXPECT_EQ(point.move, raw2(65504, 0));
    FixVec2 normal(0, 1), nearest;
    EXPECT_EQ(math::point_segment_distance({1, 1}, {1, 0}, {1, 0}, normal, nearest), Fix::One);
    EXPECT_EQ(nearest, FixVec2(1, 0));
}

TEST(PointSegmentDistance, SignedAlongTheNormalOrFromTheNearerEnd)
{
    FixVec2 normal(0, 1), nearest;
    // Above the middle of a floor.
    EXPECT_EQ(math::point_segment_distance({1, 2}, {0, 0}, {4, 0}, normal, nearest), Fix::from_int(2));
    EXPECT_EQ(nearest, FixVec2(1, 0));
    EXPECT_EQ(normal, FixVec2(0, 1));
    // Beyond the end (4, 0): the normal turns toward the point.
    // (3, 4) normalised is raw (39322, 52429); the rounded products sum to raw 327682.
    EXPECT_EQ(math::point_segment_distance({7, 4}, {0, 0}, {4, 0}, normal, nearest), Fix(327682));
    EXPECT_EQ(nearest, FixVec2(4, 0));
    EXPECT_EQ(normal, raw2(39322, 52429));
    // A point on either end is at distance 0 with the segment's own normal.
    for (const FixVec2 end : {FixVec2(0, 0), FixVec2(4, 0)}) {
        FixVec2 own(0, 1);
        EXPECT_EQ(math::point_segment_distance(end, {0, 0}, {4, 0}, own, nearest), Fix::Zero);
        EXPECT_EQ(nearest, end);
        EXPECT_EQ(own, FixVec2(0, 1));
    }
    // The vertical shortcut: the distance along the given normal, behind it negative.
    FixVec2 side(-1, 0);
    EXPECT_EQ(math::point_segment_distance({3, 1}, {2, 5}, {2, -5}, side, nearest), Fix::from_int(-1));
    EXPECT_EQ(nearest, FixVec2(2, 1));
    // Long segments are projected on halved copies; the nearest point is on the original.
    FixVec2 up(0, 1);
    EXPECT_EQ(math::point_segment_distance({100, 3}, {-200, 0}, {200, 0}, up, nearest), Fix::from_int(3));
    EXPECT_EQ(nearest, FixVec2(100, 0));
}

TEST(EllipseOverlap, TouchingIsNotOverlapping)
{
    FixVec2 middle;
    EXPECT_FALSE(math::intersect_ellipses({{0, 0}, {1, 1}}, {{2, 0}, {1, 1}}, middle));
    EXPECT_EQ(middle, FixVec2(1, 0));
    EXPECT_TRUE(math::intersect_ellipses({{0, 0}, {1, 1}}, {{Fix(0x1FD70), 0}, {1, 1}}));
    EXPECT_TRUE(math::intersect_ellipses({{0, 0}, {3, 1}}, {{0, Fix(0x8000)}, {1, 1}}));
}

TEST(EllipseSeparation, PushesApartAlongTheCentresOrTheSummedNormal)
{
    FixVec2 pushA, pushB;
    // Mode true: unit circles 1.0 apart overlap by 1.0.
    EXPECT_TRUE(math::ellipses_collision({{0, 0}, {1, 1}}, {{1, 0}, {1, 1}}, pushA, pushB, true));
    EXPECT_EQ(pushA, FixVec2(-1, 0));
    EXPECT_EQ(pushB, FixVec2(1, 0));
    // Equal centres: along +x by the full summed radius.
    EXPECT_TRUE(math::ellipses_collision({{3, 3}, {1, 1}}, {{3, 3}, {1, 1}}, pushA, pushB, true));
    EXPECT_EQ(pushA, FixVec2(-2, 0));
    EXPECT_EQ(pushB, FixVec2(2, 0));
    // Mode false, equal centres: b taken raw 655 further along x, q = (-328, 0) raw,
    // overlap 1.0 - raw 328 = raw 65208; a goes toward -x and b toward +x.
    EXPECT_TRUE(math::ellipses_collision({{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, pushA, pushB, false));
    EXPECT_EQ(pushA, raw2(-65208, 0));
    EXPECT_EQ(pushB, raw2(65208, 0));
    // Mode false, radius (2, 1) each, b 2.0 above a: s = (4, 2), q = (0, -1.0)... overlap 0.
    EXPECT_FALSE(math::ellipses_collision({{0, 0}, {2, 1}}, {{0, 2}, {2, 1}}, pushA, pushB, false));
    EXPECT_EQ(pushA, FixVec2::zero);
    // b 1.0 above: q = (0, -0.5), overlap 0.5, g = (0, -1); pushes scaled by each radius.
    EXPECT_TRUE(math::ellipses_collision({{0, 0}, {2, 1}}, {{0, 1}, {4, 1}}, pushA, pushB, false));
    EXPECT_EQ(pushA, FixVec2(0, Fix(-0x8000)));
    EXPECT_EQ(pushB, FixVec2(0, Fix(0x8000)));
    // Centres a raw step apart that scale to the same point are pushed as if equal.
    EXPECT_TRUE(math::ellipses_collision({{0, Fix(2)}, {2, 2}}, {{0, Fix(3)}, {2, 2}}, pushA, pushB, false));
    EXPECT_EQ(pushA, FixVec2(-2, 0));
    // Radii with a zero component: summed to a zero component they cannot
    // overlap; a point or a flat ellipse overlapping a circle is pushed by
    // how far it reaches along the centre line.
    EXPECT_FALSE(math::intersect_ellipses({{0, 0}, {0, 1}}, {{0, 0}, {0, 2}}));
    EXPECT_FALSE(math::ellipses_collision({{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, pushA, pushB, true));
    EXPECT_FALSE(math::ellipses_collision({{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, pushA, pushB, false));
    EXPECT_EQ(pushA, FixVec2::zero);
    struct Flat {
        FixVec2 radius;
        FixVec2 bPosition;
        FixVec2 expectedPushB;
    };
    const Flat flats[] = {
        {{0, 0}, {Fix(0x8000), 0}, {Fix(0x8000), 0}},  // a point: depth 1.0 - 0.5
        {{2, 0}, {Fix(0x8000), 0}, {Fix(0x28000), 0}}, // flat along the line: 2.0 + 1.0 - 0.5
        {{2, 0}, {0, Fix(0x8000)}, {0, Fix(0x8000)}},  // flat across the line: 0 + 1.0 - 0.5
        {{0, 2}, {0, Fix(0x8000)}, {0, Fix(0x28000)}},
    };
    for (const Flat& f : flats) {
        EXPECT_TRUE(math::ellipses_collision({{0, 0}, f.radius}, {f.bPosition, {1, 1}}, pushA, pushB, true)) << testing::PrintToString(f.radius);
        EXPECT_EQ(pushB, f.expectedPushB) << testing::PrintToString(f.radius);
        EXPECT_EQ(pushA, -f.expectedPushB);
    }
    // Disjoint: no push in either mode.
    EXPECT_FALSE(math::ellipses_collision({{0, 0}, {1, 1}}, {{5, 0}, {1, 1}}, pushA, pushB, true));
    EXPECT_EQ(pushB, FixVec2::zero);
}
