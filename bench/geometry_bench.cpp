// Cost of one ellipse sweep against 64 wall segments, the collision query the
// simulation makes for every moving object on every step: refilling the
// per-thread scratch list, rescaling it and the sub-step passes.

#include "core/ellipse_collision.h"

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

} // namespace
