// The facade's casts against the stage's zones, walls, camera sides and
// object zones; the walkable extent of a segment; and the background pass
// (players pushing apart, the sweep, the slow entry into the view, the
// ceiling and the previous positions).
#include "core/ellipse_collision.h"
#include "gameplay/objects/hazard_instance.h"
#include "platform/online/global_state.h"
#include "world_stage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const FixVec2 radius(Fix(0x8000), Fix(0x4000));  // 0.5, 0.25

// An object whose zone is its own: one of two, switched between by the test.
class ZoneOfItsOwn final : public PhysicalObjectBase {
public:
    const Zone_s& get_CollisionZone() const override { return *current; }
    bool my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/) override { return true; }

    Zone_s near{Array<FixVec2>{FixVec2(Fix(0x8000), Fix::from_int(-10)), FixVec2(Fix::from_int(2), Fix::from_int(-10)),
                               FixVec2(Fix::from_int(2), Fix::from_int(10)), FixVec2(Fix(0x8000), Fix::from_int(10))}};
    Zone_s far{Array<FixVec2>{FixVec2(Fix::from_int(31), Fix::from_int(-10)), FixVec2(Fix::from_int(32), Fix::from_int(-10)),
                              FixVec2(Fix::from_int(32), Fix::from_int(10)), FixVec2(Fix::from_int(31), Fix::from_int(10))}};
    const Zone_s* current = &far;
};

class WorldCollision : public WorldStage {
protected:
    void add_camera(FixVec2 centre)
    {
        auto camera = std::make_shared<Camera>();
        camera->set_position(centre);
        level->cameraList.Add(camera);
    }
};

TEST_F(WorldCollision, CastsAgainstWallsHolesCameraAndObjects)
{
    add_zone(DecorZoneEnum::hole, {{10, 0}, {10, 6}, {12, 6}, {12, 0}});
    level->leftWallX = Fix::from_int(-5);
    auto walker = add_character(at(5, 3));
    auto jumper = add_character(at(5, 3), -1, Fix::One);
    auto grabMove = std::make_shared<CharacterData::Move>();
    grabMove->isGrab = true;
    auto grabber = std::make_shared<CharacterData>();
    grabber->moveArray = Array<std::shared_ptr<CharacterData::Move>>{grabMove};
    put("chars/grabber", grabber);

    struct Case {
        const char* what;
        FixVec2 from, to;
        PhysicalObjectBase* caster;
        bool stopHeadOn;
        bool touched;
        double endX, endY;  // where it ends, to within 0.01
    };
    const Case cases[] = {
        {"no right wall without an arena", at(0, 3), at(50, 3), nullptr, true, false, 50, 3},
        {"the scroll-lock wall stops a move left", at(0, 3), at(-9, 3), nullptr, true, true, -4.5, 3},
        {"the walls reach 128 up", at(0, 127), at(-9, 127), nullptr, true, true, -4.5, 127},
        {"a grounded caster stops at a hole's edge", at(5, 3), at(15, 3), walker.get(), true, true, 9.5, 3},
        {"without a caster holes never block", at(5, 3), at(15, 3), nullptr, true, false, 15, 3},
        {"a caster in the air jumps over", at(5, 3), at(15, 3), jumper.get(), true, false, 15, 3},
        {"the walls reach 128 down", at(0, -127), at(-9, -127), nullptr, true, true, -4.5, -127},
        {"stopping head-on stops where it meets the wall", at(0, 3), at(-9, 2), nullptr, true, true, -4.5, 2.5},
        {"sliding keeps going along the wall", at(0, 3), at(-9, 2), nullptr, false, true, -4.5, 2},
    };
    for (const Case& c : cases) {
        FixVec2 position = c.from;
        List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
        const bool touched = game::ellipse_cast_precise_with_sliding(position, radius, c.to, contacts, false, false,
                                                                     c.caster, c.stopHeadOn, false, 0, false);
        EXPECT_EQ(touched, c.touched) << c.what;
        EXPECT_NEAR(static_cast<double>(position.x), c.endX, 0.02) << c.what;
        EXPECT_NEAR(static_cast<double>(position.y), c.endY, 0.02) << c.what;
        EXPECT_EQ(contacts.Count() > 0, c.touched) << c.what;
    }

    // A grab in the air, or an invincible jump, is held by the hole too.
    jumper->dataRef.set_Path("chars/grabber");
    jumper->currentMoveId = 0;
    FixVec2 position = at(5, 3);
    EXPECT_TRUE(game::ellipse_cast_precise_with_sliding(position, radius, at(15, 3), List<ContactPoint_s>(), false, false,
                                                        jumper.get(), true, false, 0, false));
    jumper->currentMoveId = -1;
    auto jump = std::make_shared<Jump>();
    jump->invincible = true;
    jumper->state = jump;
    position = at(5, 3);
    EXPECT_TRUE(game::ellipse_cast_precise_with_sliding(position, radius, at(15, 3), List<ContactPoint_s>(), false, false,
                                                        jumper.get(), true, false, 0, false));

    // A target equal to the position touches nothing and leaves the contacts cleared.
    List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
    contacts.Add(ContactPoint_s{});
    position = at(1, 1);
    EXPECT_FALSE(game::ellipse_cast_precise_with_sliding(position, radius, at(1, 1), contacts, false, false, nullptr,
                                                         true, false, 0, false));
    EXPECT_EQ(contacts.Count(), 0);
}

TEST_F(WorldCollision, CameraSidesComeOnlyWhenTheQueryReachesTheView)
{
    add_camera(at(0, 3));
    const FixBoundingBox2d_s view = game::CamerasBounds();
    FixVec2 position = at(0, 3);
    EXPECT_FALSE(game::ellipse_cast_precise_with_sliding(position, radius, at(1, 3), List<ContactPoint_s>(), false, true,
                                                         nullptr, true, false, 0, false));
    position = at(0, 3);
    EXPECT_TRUE(game::ellipse_cast_precise_with_sliding(position, radius, at(30, 3), List<ContactPoint_s>(), false, true,
                                                        nullptr, true, false, 0, false));
    EXPECT_NEAR(static_cast<double>(position.x), static_cast<double>(view.Right() - radius.x), 0.01);
    // Floor and ceiling alone: the bottom is raised by 0.3 (raw 19661); the
    // view moves up so that its bottom lies above the stage's floor edge.
    level->cameraList[0]->set_position(at(0, 8));
    const FixBoundingBox2d_s raised = game::CamerasBounds();
    position = at(0, 5);
    EXPECT_TRUE(game::ellipse_cast_precise_with_sliding(position, radius, at(0, -5), List<ContactPoint_s>(), false, false,
                                                        nullptr, true, false, 0, true));
    EXPECT_NEAR(static_cast<double>(position.y), static_cast<double>(raised.Bottom() + Fix(19661) + radius.y), 0.01);
    position = at(0, 3);
    EXPECT_FALSE(game::ellipse_cast(position, radius, at(30, 3), true));  // the convenience casts leave the camera out
}

TEST_F(WorldCollision, ObjectZonesBlockWithTwoPointsOrMoreAndMirrorWithTheSprite)
{
    auto data = std::make_shared<HazardData>();
    data->collisionZone = Zone_s{Array<FixVec2>{at(1, -10), at(2, -10), at(2, 10), at(1, 10)}};
    put("hazards/post", data);
    auto post = add_object<HazardInstance>(FixVec3(Fix::from_int(20), Fix(), Fix::from_int(-3)));
    post->dataRef.set_Path("hazards/post");

    FixVec2 position = at(15, 3);
    EXPECT_TRUE(game::ellipse_cast(position, radius, at(25, 3), false));
    EXPECT_NEAR(static_cast<double>(position.x), 20.5, 0.01);  // its left edge at 21
    post->sprite->flipX = true;
    position = at(15, 3);
    EXPECT_TRUE(game::ellipse_cast(position, radius, at(25, 3), false));
    EXPECT_NEAR(static_cast<double>(position.x), 17.5, 0.01);  // mirrored: 18 to 19
    EXPECT_TRUE(game::ellipse_cast(at(15, 3), radius, at(25, 3)));  // a test only
    position = at(25, 3);
    EXPECT_FALSE(game::ellipse_cast_from(at(15, 3), radius, position, false));  // objects ignored
    EXPECT_EQ(position, at(25, 3));

    data->collisionZone = Zone_s{Array<FixVec2>{at(1, -10)}};
    position = at(15, 3);
    EXPECT_FALSE(game::ellipse_cast(position, radius, at(25, 3), false));
}

TEST_F(WorldCollision, TheWalkableExtentOfASegment)
{
    FixVec2 low, high;
    EXPECT_TRUE(game::line_inside_collision(at(5, -10), at(5, 20), low, high));
    EXPECT_EQ(low, at(5, 0));
    EXPECT_EQ(high, at(5, 6));
    EXPECT_TRUE(game::line_inside_collision(at(-30, 3), at(70, 3), low, high));
    EXPECT_EQ(low, at(-20, 3));
    EXPECT_EQ(high, at(60, 3));
    EXPECT_FALSE(game::line_inside_collision(at(100, -10), at(100, 20), low, high));
}

TEST_F(WorldCollision, TheAnalyticClampsStopAtTheWallsAndTheView)
{
    level->leftWallX = Fix::from_int(-5);
    FixVec2 move = at(-10, 0), normal;
    int32_t count = 0;
    game::collision_against_dynamic_walls(at(0, 3), radius, move, normal, count);
    EXPECT_EQ(move.x, Fix::from_int(-5) + radius.x);
    EXPECT_EQ(normal.x, Fix::One);
    EXPECT_EQ(count, 1);
    move = at(1000, 0);
    game::collision_against_dynamic_walls(at(0, 3), radius, move, normal, count);  // no arena: no right wall
    EXPECT_EQ(move.x, Fix::from_int(1000));
    EXPECT_EQ(count, 1);

    add_camera(at(0, 3));
    const FixBoundingBox2d_s view = game::CamerasBounds();
    move = at(30, -30);
    game::collision_against_camera(at(0, 3), radius, move, count);
    EXPECT_EQ(move.x, view.Right() - radius.x);
    EXPECT_EQ(move.y, view.Bottom() + Fix(19661) + radius.y - Fix::from_int(3));
}

TEST_F(WorldCollision, PlayersPushApartByWhoMoved)
{
    root->gameplay->interPlayerCollisionSoftness = Fix();
    auto a = add_character(at(0, 3), 0);
    auto b = add_character(at(1, 3), 1);
    FixVec2 pushA, pushB;
    ASSERT_TRUE(math::ellipses_collision(FixEllipse_s(at(0, 3), a->CollisionEllipseRadius()),
                                         FixEllipse_s(at(1, 3), b->CollisionEllipseRadius()), pushA, pushB, false));
    const Fix rest = root->gameplay->interPlayerCollisionRestitutionWhenNotMoving;
    EXPECT_EQ(rest, Fix(52429));
    struct Case {
        const char* what;
        bool aMoved, bMoved;
        FixVec2 expectA, expectB;
    };
    const Case cases[] = {
        {"only the first moved", true, false, at(0, 3) + pushA, at(1, 3)},
        {"both moved", true, true, at(0, 3) + pushA / Fix::from_int(2), at(1, 3) + pushB / Fix::from_int(2)},
        {"neither moved", false, false, at(0, 3) + pushA * rest, at(1, 3) + pushB * rest},
    };
    for (const Case& c : cases) {
        a->init_position(game::level_position_to_world_position(at(0, 3), Fix()));
        b->init_position(game::level_position_to_world_position(at(1, 3), Fix()));
        // A move is told by the previous position; the sweep then starts there.
        if (c.aMoved) a->previousPosition.x = a->previousPosition.x - Fix::One;
        if (c.bMoved) b->previousPosition.x = b->previousPosition.x + Fix::One;
        level->objects_update_collisions_with_background_and_set_previous_position();
        EXPECT_EQ(a->LevelSpacePosition(), c.expectA) << c.what;
        EXPECT_EQ(b->LevelSpacePosition(), c.expectB) << c.what;
        EXPECT_EQ(a->Y(), Fix()) << c.what;
    }

    global->gameMode = nullptr;
    state->mode = GameSessionModeEnum::cinematic;
    a->init_position(game::level_position_to_world_position(at(0, 3), Fix()));
    b->init_position(game::level_position_to_world_position(at(1, 3), Fix()));
    level->objects_update_collisions_with_background_and_set_previous_position();
    EXPECT_EQ(a->LevelSpacePosition(), at(0, 3));
}

TEST_F(WorldCollision, TheSweepEntersTheViewSlowlyHoldsUnderCeilingsAndKeepsThePreviousPositions)
{
    add_camera(at(0, 3));
    auto runner = add_character(at(0, 3));
    runner->previousPosition = game::level_position_to_world_position(at(-30, 3), Fix());
    level->objects_update_collisions_with_background_and_set_previous_position();
    EXPECT_EQ(runner->LevelSpacePosition(), at(-30, 3) + FixVec2(Fix(6554), Fix()));

    add_zone(DecorZoneEnum::ceiling, {{-20, 0}, {-20, 6}, {60, 6}, {60, 0}}, Fix::from_int(2));
    auto riser = add_character(at(1, 3), -1, Fix(0x8000));
    riser->hurtBoxHeight = Fix::from_int(2);  // top at 2.5
    riser->speed.y = Fix::One;
    const FixVec3 before = riser->previousPosition;
    level->objects_update_collisions_with_background_and_set_previous_position();
    EXPECT_EQ(riser->speed.y, Fix());
    EXPECT_EQ(riser->Y(), Fix());
    EXPECT_EQ(riser->previousPreviousPosition, before);
    EXPECT_EQ(riser->previousPosition, riser->Position());
}

TEST_F(WorldCollision, TheSweepSeesZonesSwitchedOffAndEditedBetweenPasses)
{
    // The pass keeps the decor's edges from one pass to the next: a zone
    // switched off, back on, or moved in place must count at the next pass.
    auto pillar = add_zone(DecorZoneEnum::collision, {{10, 2}, {12, 2}, {12, 4}, {10, 4}});  // walls face out
    auto walker = add_character(at(8, 3));
    const auto sweep = [&](double fromX, double toX) {
        walker->init_position(game::level_position_to_world_position(at(toX, 3), Fix()));
        walker->previousPosition = game::level_position_to_world_position(at(fromX, 3), Fix());
        level->objects_update_collisions_with_background_and_set_previous_position();
        return walker->LevelSpacePosition().x;
    };
    const Fix whole = at(11, 3).x;
    EXPECT_LT(sweep(8, 11), Fix::from_int(10));
    level->zoneInstanceArray = Array<ZoneInstance_s>(pillar->_globalIndex + 1);
    level->zoneInstanceArray[pillar->_globalIndex].inactive = true;
    EXPECT_EQ(sweep(8, 11), whole);
    level->zoneInstanceArray[pillar->_globalIndex].inactive = false;
    EXPECT_LT(sweep(8, 11), Fix::from_int(10));
    for (int32_t i = 0; i < pillar->zone.pointArray.Length(); ++i)
        pillar->zone.pointArray[i].x = pillar->zone.pointArray[i].x + Fix::from_int(10);
    EXPECT_EQ(sweep(8, 11), whole);
    EXPECT_LT(sweep(18, 21), Fix::from_int(20));
}

TEST_F(WorldCollision, TheSweepMeetsAnObjectsZoneWhereItsOwnSweepLeftIt)
{
    // The pass places each object's zone once and again after that object's
    // sweep: a later sweep meets the zone where the object stopped, not
    // where the frame had put it.
    add_zone(DecorZoneEnum::collision, {{14, 1}, {15, 1}, {15, 2}, {14, 2}});  // walls face out
    auto data = std::make_shared<HazardData>();
    data->collisionZone = Zone_s{Array<FixVec2>{at(1, -10), at(2, -10), at(2, 10), at(1, 10)}};
    put("hazards/post", data);
    const auto sweeping = [&](FixVec2 from, FixVec2 to) {
        auto object = add_object<HazardInstance>(game::level_position_to_world_position(to, Fix()));
        object->previousPosition = game::level_position_to_world_position(from, Fix());
        return object;
    };
    auto post = sweeping(at(20, 1.5), at(12, 1.5));  // stopped by the pillar: its zone ends right of 15
    post->dataRef.set_Path("hazards/post");
    auto crate = sweeping(at(22, 4.5), at(18.5, 4.5));  // clear of the pillar and of where the post was put
    level->objects_update_collisions_with_background_and_set_previous_position();
    const Fix postX = post->LevelSpacePosition().x;
    EXPECT_GT(postX, Fix::from_int(15));
    EXPECT_LT(postX, Fix::from_int(17));
    // Held by the zone's right edge (postX + 2) at its radius of 1.0.
    EXPECT_NEAR(static_cast<double>(crate->LevelSpacePosition().x), static_cast<double>(postX) + 3.0, 0.01);
}

TEST_F(WorldCollision, WhatThePassKeepsFollowsEveryChangeOfTheWorld)
{
    // The pass keeps, from one pass to the next, boxes around its sweeps
    // that nothing lies in. After each change below, a pass here (with what
    // the passes before kept) must end every object where a pass on a new
    // thread (with nothing kept) ends it, from the same start.
    auto pillar = add_zone(DecorZoneEnum::collision, {{10, 2}, {12, 2}, {12, 4}, {10, 4}});
    auto data = std::make_shared<HazardData>();
    data->collisionZone = Zone_s{Array<FixVec2>{at(1, -10), at(2, -10), at(2, 10), at(1, 10)}};
    put("hazards/post", data);
    const std::vector<std::shared_ptr<PhysicalObjectBase>> walkers = {add_character(at(20, 3)), add_character(at(30, 1.5)),
                                                                      add_character(at(8, 3))};
    auto post = add_object<HazardInstance>(game::level_position_to_world_position(at(45, 3), Fix()));
    post->dataRef.set_Path("hazards/post");
    auto follower = add_object<HazardInstance>(game::level_position_to_world_position(at(15.95, 3), Fix()));

    struct Start {
        std::shared_ptr<PhysicalObjectBase> object;
        FixVec3 position, previous, previousPrevious;
    };
    const auto everything = [&] {
        std::vector<std::shared_ptr<PhysicalObjectBase>> all(level->characterList.begin(), level->characterList.end());
        all.insert(all.end(), level->physicalObjectList.begin(), level->physicalObjectList.end());
        return all;
    };
    int32_t pass = 0;
    const auto expect_as_fresh = [&](const char* what) {
        // The walkers step right and left in turn, so that what was kept holds for the next steps.
        const Fix step = pass++ % 2 == 0 ? Fix(0x4000) : -Fix(0x4000);
        for (const auto& walker : walkers) walker->set_Position(walker->previousPosition + FixVec3(step, Fix(), Fix()));
        follower->set_Position(follower->previousPosition + FixVec3(step, Fix(), Fix()));
        std::vector<Start> starts;
        for (const auto& object : everything())
            starts.push_back({object, object->Position(), object->previousPosition, object->previousPreviousPosition});
        const auto ends = [&] {
            std::vector<FixVec3> at;
            for (const Start& start : starts) at.push_back(start.object->Position());
            return at;
        };
        std::thread([&] {
            online::set_GlobalState(global);
            game::state = state;
            level->objects_update_collisions_with_background_and_set_previous_position();
            game::state = nullptr;
        }).join();
        const std::vector<FixVec3> fresh = ends();
        for (const Start& start : starts) {
            start.object->set_Position(start.position);
            start.object->previousPosition = start.previous;
            start.object->previousPreviousPosition = start.previousPrevious;
        }
        level->objects_update_collisions_with_background_and_set_previous_position();
        EXPECT_EQ(ends(), fresh) << what;
    };
    const auto place_post = [&](double x, double previousX) {
        post->init_position(game::level_position_to_world_position(at(x, 3), Fix()));
        post->previousPosition = game::level_position_to_world_position(at(previousX, 3), Fix());
    };

    expect_as_fresh("the first pass");
    expect_as_fresh("nothing changed");
    expect_as_fresh("nothing changed again");
    expect_as_fresh("nothing changed once more");
    place_post(20.2, 20.2);  // its zone from 21.2 to 22.2, in the way of the first walker's step to 20.25
    expect_as_fresh("a zone's object moved into a sweep's way between passes");
    EXPECT_LT(walkers[0]->LevelSpacePosition().x, at(20.25, 3).x);
    post->sprite->flipX = true;  // its zone from 18.2 to 19.2
    expect_as_fresh("a zone's object turned round");
    post->sprite->flipX = false;
    for (int32_t i = 0; i < data->collisionZone.pointArray.Length(); ++i)
        data->collisionZone.pointArray[i].x = data->collisionZone.pointArray[i].x + Fix::from_int(9);  // to 29.5 .. 30.5
    expect_as_fresh("a zone's points edited in place");
    level->physicalObjectList.RemoveAt(0);
    expect_as_fresh("a zone's object left the level");
    level->physicalObjectList.Insert(0, post);
    expect_as_fresh("a zone's object came back");
    for (int32_t i = 0; i < data->collisionZone.pointArray.Length(); ++i)
        data->collisionZone.pointArray[i].x = data->collisionZone.pointArray[i].x - Fix::from_int(9);
    // Its own sweep stops it at the pillar, right of where the frame put it:
    // the follower, swept after it, meets its zone where it stopped (from 14
    // to 15) on its step back to 15.95.
    place_post(9, 13.5);
    expect_as_fresh("a zone's object stopped by its own sweep");
    EXPECT_GT(post->LevelSpacePosition().x, Fix::from_int(12));
    EXPECT_GT(follower->LevelSpacePosition().x, at(15.95, 3).x);
    level->zoneInstanceArray = Array<ZoneInstance_s>(pillar->_globalIndex + 1);
    level->zoneInstanceArray[pillar->_globalIndex].inactive = true;
    expect_as_fresh("a decor zone switched off");
    level->zoneInstanceArray[pillar->_globalIndex].inactive = false;
    expect_as_fresh("a decor zone switched back on");

    // Each step below is the first walker's step right from 19.9, which a
    // zone from 21 holds at 20 and nothing else holds: a zone the pass
    // kept when it should have looked again shows in where the step ends.
    const auto step_right_from = [&](double x, const char* what) {
        if (pass % 2 != 0) expect_as_fresh("a step back");
        walkers[0]->previousPosition = game::level_position_to_world_position(at(x, 3), Fix());
        expect_as_fresh(what);
        return walkers[0]->LevelSpacePosition().x;
    };
    const Fix held = Fix::from_int(20), free = at(20.15, 3).x;
    // A definition's zone stands while the object reads it through the same
    // path and the asset cache keeps its version.
    auto far = std::make_shared<HazardData>();
    far->collisionZone = Zone_s{Array<FixVec2>{at(31, -10), at(32, -10), at(32, 10), at(31, 10)}};
    put("hazards/far", far);
    post->dataRef.set_Path("hazards/far");
    place_post(20, 20);
    EXPECT_EQ(step_right_from(19.9, "a zone's object given a definition whose zone lies far"), free);
    post->dataRef.set_Path("hazards/post");
    EXPECT_LE(step_right_from(19.9, "a zone's object given its definition back"), held);
    put("hazards/post", far);
    EXPECT_EQ(step_right_from(19.9, "a zone's definition replaced in the asset cache"), free);
    put("hazards/post", data);
    EXPECT_LE(step_right_from(19.9, "its definition put back in the asset cache"), held);

    // A kind whose zone is its own is asked for it at every pass.
    post->dataRef.set_Path("hazards/far");
    auto own = add_object<ZoneOfItsOwn>(game::level_position_to_world_position(at(20.5, 3), Fix()));
    EXPECT_EQ(step_right_from(19.9, "an object whose zone is its own came"), free);
    own->current = &own->near;  // from 21
    EXPECT_LE(step_right_from(19.9, "an object whose zone is its own switched to another"), held);

    // What a place's free box lets a sweep do holds for one radius between
    // the walls as they stood.
    level->leftWallX = at(7.1, 3).x;  // the third walker stands across it, then steps back into it
    expect_as_fresh("the left wall moved across a sweep");
    expect_as_fresh("the left wall in a sweep's way");
    EXPECT_GT(walkers[2]->LevelSpacePosition().x, at(8, 3).x);
    level->leftWallX = Fix::MinValue;
    root->gameplay->defaultCharacterEllipseDepthRadius = Fix::from_int(2);  // the walker at depth 1.5 reaches below the floor
    expect_as_fresh("the ellipses grew");
    EXPECT_GT(walkers[1]->LevelSpacePosition().y, at(30, 1.5).y);
}

}  // namespace
