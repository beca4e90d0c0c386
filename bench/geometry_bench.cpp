// Cost of the collision work the simulation repeats every step: one ellipse
// sweep against 64 wall segments (refilling the per-thread scratch list,
// rescaling it and the sub-step passes), the point tests and segment
// gathering against a level zone, and the camera correction inside it.

#include "core/camera_collision.h"
#include "core/ellipse_collision.h"
#include "core/zone.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 64 short walls around a circle of radius 6, facing its centre, so that a
// sweep across the middle meets some of them and tests them all.
std::vector<FixLineSegment2d_s> ring_of_walls()
{
    std::vector<FixLineSegment2d_s> walls;
    for (int32_t i = 0; i < 64; ++i) {
        const Fix a = Fix::from_int(i * 360 / 64), b = Fix::from_int((i + 1) * 360 / 64);
        const FixVec2 v1 = FixVec2::new_direction_degrees(a) * 6, v2 = FixVec2::new_direction_degrees(b) * 6;
        // Counter-clockwise ends: the clockwise normal points outward, so swap them.
        walls.emplace_back(v2, v1, FixVec2::zero, static_cast<uint32_t>(i), -1, false);
    }
    return walls;
}

void BM_EllipseSweepAgainst64Segments(benchmark::State& state)
{
    const std::vector<FixLineSegment2d_s> walls = ring_of_walls();
    const List<ContactPoint_s> contacts = List<ContactPoint_s>::make(64);
    for (auto _ : state) {
        ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
        for (const FixLineSegment2d_s& w : walls) segments.add(w);
        FixVec2 move(9, 2);
        contacts.Clear();
        benchmark::DoNotOptimize(math::new_simulate_collision({{-2, 0}, {1, Fix(0xC000)}}, move, &segments, contacts, Fix(-19661), 2));
        benchmark::DoNotOptimize(move);
    }
}
BENCHMARK(BM_EllipseSweepAgainst64Segments);

// A clockwise cave of 32 vertices on a wobbling circle of radius about 30.
Zone_s cave()
{
    const Array<FixVec2> points(32);
    for (int32_t i = 0; i < 32; ++i) {
        const Fix radius = Fix::from_int(i % 2 == 0 ? 30 : 27);
        points[i] = FixVec2::new_direction_degrees(Fix::from_int(-i * 360 / 32)) * radius;
    }
    return Zone_s(points);
}

void BM_ZonePointTestsAndGathering(benchmark::State& state)
{
    const Zone_s zone = cave();
    const FixBoundingBox2d_s reach(-5, -5, 40, 40);
    for (auto _ : state) {
        int32_t inside = 0;
        for (int32_t i = 0; i < 16; ++i) inside += zone.is_point_inside(FixVec2(Fix::from_int(i * 4 - 32), Fix::from_int(i)));
        ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
        zone.add_potential_collision_lines(segments, reach, 1, 0, FixVec2::zero, false, false);
        benchmark::DoNotOptimize(inside);
        benchmark::DoNotOptimize(segments.Count());
    }
}
BENCHMARK(BM_ZonePointTestsAndGathering);

void BM_CameraCorrectionInsideAZone(benchmark::State& state)
{
    const Zone_s zone = cave();
    const FixBoundingBox2d_s everywhere(-100, -100, 100, 100);
    for (auto _ : state) {
        ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
        zone.add_potential_collision_lines(segments, everywhere, 0, 0, FixVec2::zero, false, false);
        FixVec2 offset(25, -3);
        Fix height = 9;
        math::simulate_camera_collision_side_scroller(segments, {0, 0}, 16, height, offset, false);
        benchmark::DoNotOptimize(offset);
    }
}
BENCHMARK(BM_CameraCorrectionInsideAZone);

} // namespace
