/*
 * Runs one fixed frame of collision queries twice and requires the second run to allocate nothing.
 * The first run lets the scratch storage grow to what the frame needs. Comparing the two results
 * also shows that nothing left over in the reused lists changes the outcome.
 */
#include "core/camera_collision.h"
#include "core/ellipse_collision.h"
#include "core/zone.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

namespace {

// One frame of the simulation's collision work: gather a room's edges, sweep
// an ellipse through them, keep a camera inside the room, test points.
int32_t collision_frame(const Zone_s& room, const List<ContactPoint_s>& contacts)
{
    const FixBoundingBox2d_s reach(-50, -50, 50, 50);
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    room.add_potential_collision_lines(segments, reach, 1, 0, FixVec2::zero, false, false);
    FixVec2 move(30, -7);
    contacts.Clear();
    math::new_simulate_collision({{0, 0}, {2, 1}}, move, &segments, contacts, Fix(-19661), 4);

    // The sweep is done with its segments by now, so the order holds even if this call hands back
    // the same list.
    ListOfStruct<FixLineSegment2d_s>& camera = FixLineSegment2d_s::TempList();
    room.add_potential_collision_lines(camera, reach, 1, 0, FixVec2::zero, false, false);
    FixVec2 offset(-30, 25);
    Fix height = 6;
    math::simulate_camera_collision_side_scroller(camera, {0, 0}, 10, height, offset, false);

    FixVec2 zoneMove(15, 3), normal;
    room.simulate_collision({{0, 0}, {1, 1}}, zoneMove, normal);

    FixVec2 v = (move + offset + zoneMove).get_normalized_can_be_zero();
    v.linear_damping({3, 4}, 1);
    FixVec2 pushA, pushB;
    math::ellipses_collision({{0, 0}, {1, 1}}, {{1, 0}, {2, 1}}, pushA, pushB, false);
    // The sign carries the point test, so one number covers both results; it needs a count above
    // zero, which the test checks.
    return room.is_point_inside(v + pushA) ? contacts.Count() : -contacts.Count();
}

} // namespace

TEST(CollisionAllocation, QueriesAllocateNothingOnceTheScratchStorageHasGrown)
{
    const Zone_s room(Array<FixVec2>{{-20, -10}, {-20, 10}, {20, 10}, {20, -10}});
    const List<ContactPoint_s> contacts = List<ContactPoint_s>::make(32);
    const int32_t first = collision_frame(room, contacts);
    // Starts only after the warm-up frame, whose allocations are allowed.
    AllocationCounter counter;
    const int32_t second = collision_frame(room, contacts);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(first, second);
    EXPECT_GT(contacts.Count(), 0);
}
