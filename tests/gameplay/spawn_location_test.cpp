// Where newcomers enter the view: thirds of the view's sides clipped to the
// stage's walkable floor, the front and back edges, and the sky.
#include "world_stage.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using Kind = game::SpawnLocationEnum;

class SpawnLocation : public WorldStage {
protected:
    void SetUp() override
    {
        WorldStage::SetUp();
        auto camera = std::make_shared<Camera>();
        camera->set_position(at(0, 3));
        level->cameraList.Add(camera);
        view = game::CamerasBounds();
    }

    static FixVec3 world(FixVec2 p) { return game::level_position_to_world_position(p, Fix()); }

    // Every answered kind's result and outputs, on this thread: each a lone
    // search, or all of them one run of searches.
    std::vector<FixVec3> answers(FixVec2 clearance, bool asRun = false) const
    {
        std::vector<FixVec3> out;
        game::SpawnSearch run;
        for (int32_t kind = 0; kind < static_cast<int32_t>(Kind::spawners); ++kind) {
            FixVec3 start, end;
            const bool found = asRun ? run.try_get(static_cast<Kind>(kind), clearance, start, end)
                                     : game::try_get_spawn_location(static_cast<Kind>(kind), clearance, start, end);
            out.insert(out.end(), {start, end, FixVec3(Fix::from_int(found ? 1 : 0), Fix(), Fix())});
        }
        return out;
    }
    // The same searched on a thread of its own, which has kept nothing.
    std::vector<FixVec3> fresh_answers(FixVec2 clearance) const
    {
        std::vector<FixVec3> out;
        std::thread([&] {
            game::state = state;
            out = answers(clearance);
            game::state = nullptr;
        }).join();
        return out;
    }

    const FixVec2 margin = at(0.5, 0.5);
    FixBoundingBox2d_s view;
};

TEST_F(SpawnLocation, TheSidesThirdsClippedToTheFloorOrUnclipped)
{
    EXPECT_EQ(Fix(1, 3), Fix(21845));
    EXPECT_EQ(Fix(2, 3), Fix(43691));
    FixVec3 start, end;

    // The floor spans the whole left side (depth 0 to 6): its middle third
    // once shortened by 0.5 at both ends, 0.5 left of the view.
    EXPECT_TRUE(game::try_get_spawn_location(Kind::left, margin, start, end));
    const FixVec2 low(view.Left(), Fix(0x8000)), high(view.Left(), Fix::from_int(6) - Fix(0x8000));
    const FixVec2 out(-margin.x, Fix());
    EXPECT_EQ(start, world(low + (high - low) * Fix(21845) + out));
    EXPECT_EQ(end, world(low + (high - low) * Fix(43691) + out));

    // The front edge's middle third, 4.0 + margin.y in front of it (the
    // edge lies in front of the floor here: unclipped, false).
    EXPECT_FALSE(game::try_get_spawn_location(Kind::down, margin, start, end));
    EXPECT_EQ(game::world_position_to_level_position(start).y, view.Bottom() - Fix::from_int(4) - margin.y);

    // The back edge crosses no floor: its unclipped third, margin.y behind it.
    EXPECT_FALSE(game::try_get_spawn_location(Kind::upRight, margin, start, end));
    const FixVec2 a = view.TopLeft(), b = view.TopRight();
    EXPECT_EQ(start, world(a + (b - a) * Fix(43691) + FixVec2(Fix(), margin.y)));
    EXPECT_EQ(end, world(a + (b - a) * Fix::One + FixVec2(Fix(), margin.y)));

    start = end = FixVec3(Fix::One, Fix::One, Fix::One);
    EXPECT_FALSE(game::try_get_spawn_location(Kind::spawners, margin, start, end));
    EXPECT_EQ(start, FixVec3());
    EXPECT_EQ(end, FixVec3());
}

TEST_F(SpawnLocation, TheSkyAlwaysAnswersOnePointAboveTheFloor)
{
    for (const Kind kind : {Kind::skyLeftUp, Kind::skyLeft, Kind::skyLeftDown, Kind::skyRightUp, Kind::skyRight,
                            Kind::skyRightDown}) {
        FixVec3 start, end;
        EXPECT_TRUE(game::try_get_spawn_location(kind, margin, start, end));
        EXPECT_EQ(start, end);
        EXPECT_EQ(start.y, view.Top() - view.Bottom());
        const FixVec2 ground = game::world_position_to_level_position(start);
        EXPECT_TRUE(game::is_point_inside_walkable_no_hole(ground)) << static_cast<int>(kind);
    }
    // Up, middle and down: 4/5, 1/2 and 1/5 of the way from the top probe to the bottom one.
    FixVec3 up, middle, down, unused;
    game::try_get_spawn_location(Kind::skyLeftUp, margin, up, unused);
    game::try_get_spawn_location(Kind::skyLeft, margin, middle, unused);
    game::try_get_spawn_location(Kind::skyLeftDown, margin, down, unused);
    EXPECT_LT(-up.z, -middle.z);
    EXPECT_LT(-middle.z, -down.z);
    EXPECT_EQ(up.x, down.x);
}

TEST_F(SpawnLocation, KeptAnswersAnswerAsAFreshSearchAfterEveryChange)
{
    // A block above the floor where the left sky probes pass, and a floor
    // the view's right side crosses.
    const std::shared_ptr<DecorObject::Zone> block =
        add_zone(DecorZoneEnum::collision, {{-4.5, 4}, {-4.5, 5}, {-2, 5}, {-2, 4}});
    const std::shared_ptr<DecorObject::Zone> ledge = add_zone(DecorZoneEnum::walkable, {{8, 7}, {8, 8}, {12, 8}, {12, 7}});
    std::vector<FixVec3> before = answers(margin);
    EXPECT_EQ(before, fresh_answers(margin));
    EXPECT_EQ(answers(margin), before);  // asked again: the kept probes
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"camera moved", [&] { level->cameraList[0]->set_position(at(1.5, 3)); }},
        {"block switched off",
         [&] {
             level->zoneInstanceArray = Array<ZoneInstance_s>(block->_globalIndex + 1);
             level->zoneInstanceArray[block->_globalIndex].inactive = true;
         }},
        {"block switched on", [&] { level->zoneInstanceArray[block->_globalIndex].inactive = false; }},
        {"block's point moved in place", [&] { block->zone.pointArray[1] = at(-4.5, 4.5); }},
        {"block made a ceiling", [&] { block->type = DecorZoneEnum::ceiling; }},
        // Into the left probes' way (their inner point lies at x -1.7).
        {"left wall moved in", [&] { level->leftWallX = Fix::from_float(-1.9f); }},
        {"ledge's corner moved in place", [&] { ledge->zone.pointArray[1] = at(8, 8.5); }},
        {"ledge switched off",
         [&] {
             level->zoneInstanceArray = Array<ZoneInstance_s>(ledge->_globalIndex + 1);
             level->zoneInstanceArray[ledge->_globalIndex].inactive = true;
         }},
        {"camera made taller", [&] { level->cameraList[0]->sizeY = Fix::from_int(12); }},
        {"a second camera",
         [&] {
             auto second = std::make_shared<Camera>();
             second->set_position(at(4, 3));
             level->cameraList.Add(second);
         }},
        {"another floor", [&] { add_zone(DecorZoneEnum::walkable, {{-20, 6}, {-20, 9}, {60, 9}, {60, 6}}); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        const std::vector<FixVec3> after = fresh_answers(margin);
        EXPECT_NE(after, before) << name << " changes no answer: the case shows nothing";
        EXPECT_EQ(answers(margin, true), after) << name << ", as a run";
        EXPECT_EQ(answers(margin), after) << name;
        before = after;
    }
    // Another clearance is another probe.
    EXPECT_EQ(answers(at(0.25, 0.75)), fresh_answers(at(0.25, 0.75)));
    EXPECT_EQ(answers(margin), before);
}

}  // namespace
