// The world passes on the world tour stage against the collision primitives
// they are built on. BM_BackgroundPass: a pass over the 56 objects, each
// moved a little (manual time, the pass alone), against its sweeps as bare
// math::new_simulate_collision calls; goal 2x, 0 allocations.
// BM_CameraUpdate: the first camera's frame (4 players, a 12-edge zone)
// against one math::simulate_camera_collision_side_scroller; goal 3x.
// BM_SpawnSearch: the 18 answered kinds of game::try_get_spawn_location, the
// camera moved 1/256 an iteration, against 18 game::line_inside_collision
// calls; goal 6x, 0 allocations.
// Latest (release build, medians of six runs at a load of 4 to 9; callgrind
// over the timed functions): the pass 2.4x, 22.9k instructions against 10.4k,
// 0 allocations, unmet: the walk reads each object, its sprite and contacts
// (about 230 instructions a character); the camera 2.15x (1,438 against 516);
// the spawn search 4.2x (31.4k against 8.3k), 0 allocations.
#include "bench_fixture.h"
#include "core/camera_collision.h"
#include "core/ellipse_collision.h"
#include "data_folder/sample_stage_objects.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/world_collision.h"
#include "schema/decor_data.h"
#include "support/alloc_counter.h"
#include "support/world_tour_stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

struct Placed {
    std::shared_ptr<PhysicalObjectBase> object;
    FixVec3 position, previous, previousPrevious;
};

class WorldRun {
public:
    WorldRun()
    {
        game::state = stage.state;
        level = stage.state->get_ActiveLevelState();
        // Thirty fighters in rows of ten right of the hole and the pillars.
        const AssetRef_s<CharacterData> fighter(String(sample_stage::fighterPath));
        for (int32_t i = 0; i < 30; ++i) {
            const FixVec2 at(Fix::from_int(33) + Fix(0x18000) * (i % 10), Fix::from_int(1 + 3 * (i / 10)));
            level->spawn_npc(fighter, game::level_position_to_world_position(at, Fix()), -1, -1, String(), 0, -1, Fix::from_int(-1));
        }
        const AssetRef_s<DestroyableObjectData> crate(String(sample_stage::cratePath));
        for (int32_t i = 0; i < 18; ++i) {
            const FixVec2 at(Fix::from_int(15 + 2 * (i % 9)), Fix::from_int(5 + 2 * (i / 9)));
            level->spawn_destroyable_object(crate, game::level_position_to_world_position(at, Fix()), -1);
        }
        for (int32_t frame = 0; frame < 30; ++frame) stage.state->advance_one_frame(sample_stage::scripted_inputs(77, frame), true);
        // Every object moved a little since its previous position, alternately right and left.
        int32_t k = 0;
        for (auto walk = game::AllPhysicalObjects().GetEnumerator(); walk.MoveNext(); ++k) {
            const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
            const FixVec3 previous = object->Position();
            const FixVec3 moved = previous + FixVec3(k % 2 == 0 ? Fix(0x2666) : -Fix(0x2666), Fix(), -Fix(0x0ccd));
            placed.push_back({object, moved, previous, previous});
        }
        restore();
    }

    void restore()
    {
        for (const Placed& p : placed) {
            p.object->set_Position(p.position);
            p.object->previousPosition = p.previous;
            p.object->previousPreviousPosition = p.previousPrevious;
        }
    }

    WorldTourStage stage;
    std::shared_ptr<LevelState> level;
    std::vector<Placed> placed;
};

WorldRun& run()
{
    static WorldRun& instance = bench_fixture::kept<WorldRun>();
    instance.stage.make_current();
    return instance;
}

// What the pass's sweep of `object` from `from` to `to` meets, gathered as the pass gathers it.
std::vector<FixLineSegment2d_s> gathered(PhysicalObjectBase& object, FixVec2 from, FixVec2 to)
{
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    const bool isPlayer = dynamic_cast<Character*>(&object) && static_cast<Character&>(object).IsPlayer();
    game::CastWorld().gather_segments(segments, from, object.CollisionEllipseRadius(), to, object.get_IgnoreDynamicWalls(),
                                      isPlayer, &object, false, false);
    std::vector<FixLineSegment2d_s> list;
    for (int32_t i = 0; i < segments.Count(); ++i) list.push_back(segments.Array()[i]);
    return list;
}

void fill(const std::vector<FixLineSegment2d_s>& list)
{
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    segments.clear();
    for (const FixLineSegment2d_s& segment : list) segments.add(segment);
}

void BM_BackgroundPass(benchmark::State& state)
{
    WorldRun& r = run();
    uint64_t allocations = 0;
    // The pass alone is timed, by the clock read around it: pausing the
    // benchmark's timer for each restore cost about as much as the pass.
    for (auto _ : state) {
        r.restore();
        const AllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        r.level->objects_update_collisions_with_background_and_set_previous_position();
        const auto end = std::chrono::steady_clock::now();
        allocations += counter.count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["objects"] = static_cast<double>(r.placed.size());
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackgroundPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BackgroundPassReference(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    struct Sweep {
        FixEllipse_s ellipse;
        FixVec2 move;
        Fix headOnThreshold;
        std::vector<FixLineSegment2d_s> segments;
    };
    std::vector<Sweep> sweeps;
    for (const Placed& p : r.placed) {
        if (!p.object->get_CollidesWithBackground()) continue;
        const FixVec2 from = game::world_position_to_level_position(p.previous);
        const FixVec2 to = game::world_position_to_level_position(p.position);
        // Walkers slide along what they meet; the rest stop head-on.
        const auto* character = dynamic_cast<Character*>(p.object.get());
        const bool walks = character && dynamic_cast<StandWalk*>(character->state.get());
        sweeps.push_back({FixEllipse_s(from, p.object->CollisionEllipseRadius()), to - from,
                          walks ? Fix::from_int(-10) : Fix(-19661), gathered(*p.object, from, to)});
    }
    const List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
    // Asking for the thread's segment list empties it: it is asked once, and
    // each sweep's segments filled into it.
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    for (auto _ : state) {
        for (const Sweep& sweep : sweeps) {
            fill(sweep.segments);
            FixVec2 move = sweep.move;
            contacts.Clear();
            benchmark::DoNotOptimize(
                math::new_simulate_collision(sweep.ellipse, move, &segments, contacts, sweep.headOnThreshold, 256));
            benchmark::DoNotOptimize(move);
        }
    }
    state.counters["sweeps"] = static_cast<double>(sweeps.size());
    state.counters["meeting"] = static_cast<double>(
        std::count_if(sweeps.begin(), sweeps.end(), [](const Sweep& sweep) { return !sweep.segments.empty(); }));
    // The sweeps the sliding stopped or turned, as in the pass: none would
    // mean the sliding saw no segments.
    state.counters["touching"] = static_cast<double>(std::count_if(sweeps.begin(), sweeps.end(), [&](const Sweep& sweep) {
        fill(sweep.segments);
        FixVec2 move = sweep.move;
        contacts.Clear();
        return math::new_simulate_collision(sweep.ellipse, move, &segments, contacts, sweep.headOnThreshold, 256);
    }));
}
BENCHMARK(BM_BackgroundPassReference)->Unit(benchmark::kMicrosecond);

// The camera zone as a 12-edge outline: notches of 1.0 in its top and bottom edges.
void make_twelve_edge_camera_zone()
{
    const std::shared_ptr<DecorData> decor = game::Decor();
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray)
        if (zone->type == DecorZoneEnum::camera)
            zone->zone = Zone_s(Array<FixVec2>{FixVec2(0, -3), FixVec2(0, 13), FixVec2(20, 13), FixVec2(20, 12),
                                               FixVec2(28, 12), FixVec2(28, 13), FixVec2(48, 13), FixVec2(48, -3),
                                               FixVec2(30, -3), FixVec2(30, -2), FixVec2(18, -2), FixVec2(18, -3)});
}

Camera camera_behind_its_goal(WorldRun& r)
{
    make_twelve_edge_camera_zone();
    Camera camera = *r.level->cameraList[0];
    camera.update_ortho(false, true);  // on its goal
    camera.position.x = camera.position.x - Fix::from_int(2);
    camera.intermediatePosition = camera.position;
    return camera;
}

void BM_CameraUpdate(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    const Camera start = camera_behind_its_goal(r);
    Camera& camera = *r.level->cameraList[0];
    for (auto _ : state) {
        camera = start;
        camera.update();
        benchmark::DoNotOptimize(camera.position);
    }
    camera = start;
}
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kNanosecond);

void BM_CameraUpdateReference(benchmark::State& state)
{
    WorldRun& r = run();
    r.restore();
    const Camera start = camera_behind_its_goal(r);
    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    segments.clear();
    const FixVec2 centre = start.LevelSpacePosition();
    const FixVec2 move(Fix::from_int(2), Fix());
    const FixBoundingBox2d_s box = FixBoundingBox2d_s::new_expand_around(centre, start.Size()).get_expanded(FixVec2(move.x, Fix()));
    segments.add(FixLineSegment2d_s(FixVec2(game::RightWallX(), Fix::MinValue), FixVec2(game::RightWallX(), Fix::MaxValue),
                                    FixVec2(Fix::from_int(-1), Fix()), 0, -1, false));
    segments.add(FixLineSegment2d_s(FixVec2(game::LeftWallX(), Fix::MinValue), FixVec2(game::LeftWallX(), Fix::MaxValue),
                                    FixVec2(Fix::One, Fix()), 0, -1, false));
    const std::shared_ptr<DecorData> decor = game::Decor();
    for (int32_t i = 0; i < decor->_zoneArray.Length(); ++i)
        if (decor->_zoneArray[i]->type == DecorZoneEnum::camera)
            decor->_zoneArray[i]->zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), false, false);
    std::vector<FixLineSegment2d_s> list;
    for (int32_t i = 0; i < segments.Count(); ++i) list.push_back(segments.Array()[i]);
    for (auto _ : state) {
        fill(list);
        Fix height = start.sizeY;
        FixVec2 offset = move;
        math::simulate_camera_collision_side_scroller(segments, centre, Camera::get_size_x(start.sizeY), height, offset, false);
        benchmark::DoNotOptimize(offset);
    }
    state.counters["segments"] = static_cast<double>(list.size());
}
BENCHMARK(BM_CameraUpdateReference)->Unit(benchmark::kNanosecond);

void BM_SpawnSearch(benchmark::State& state)
{
    WorldRun& r = run();
    const FixVec2 margin(Fix(0x8000), Fix(0x8000));
    // The sky's probes are kept for the searches of one standing world: the
    // camera moves on by 1/256 at every iteration, as in a game's frames, so
    // each loop pays the probes of its first search of each side.
    Camera& camera = *r.level->cameraList[0];
    const FixVec3 at = camera.position;
    uint64_t allocations = 0;
    int32_t iteration = 0;
    for (auto _ : state) {
        camera.position.x = ++iteration % 2 == 0 ? at.x : at.x + Fix(0x100);
        const AllocationCounter counter;
        // The kinds asked in a row of one standing world, as the game's callers ask them.
        game::SpawnSearch search;
        for (int32_t kind = 0; kind < static_cast<int32_t>(game::SpawnLocationEnum::spawners); ++kind) {
            FixVec3 start, end;
            benchmark::DoNotOptimize(search.try_get(static_cast<game::SpawnLocationEnum>(kind), margin, start, end));
            benchmark::DoNotOptimize(end);
        }
        allocations += counter.count();
    }
    camera.position = at;
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpawnSearch)->Unit(benchmark::kNanosecond);

void BM_SpawnSearchReference(benchmark::State& state)
{
    run();
    const FixBoundingBox2d_s view = game::CamerasBounds();
    // Six segments (the view's four sides and its two middle lines) walked three times.
    const FixVec2 centre = view.Center();
    const FixVec2 ends[6][2] = {{view.BottomLeft(), view.TopLeft()},    {view.BottomRight(), view.TopRight()},
                                {view.BottomLeft(), view.BottomRight()}, {view.TopLeft(), view.TopRight()},
                                {FixVec2(centre.x, view.Bottom()), FixVec2(centre.x, view.Top())},
                                {FixVec2(view.Left(), centre.y), FixVec2(view.Right(), centre.y)}};
    for (auto _ : state)
        for (int32_t k = 0; k < 18; ++k) {
            FixVec2 low, high;
            benchmark::DoNotOptimize(game::line_inside_collision(ends[k % 6][0], ends[k % 6][1], low, high));
            benchmark::DoNotOptimize(high);
        }
}
BENCHMARK(BM_SpawnSearchReference)->Unit(benchmark::kNanosecond);

}  // namespace
