// The spawning kinds: reinforcements counted by the difficulty's enemy
// multiplier and spread over neighbouring places, spawners' characters and
// pickups brought in by level scripts.

#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/scripting/reinforcement_locations.h"
#include "schema/pickup_data.h"
#include "scripted_level.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using R = FunctionResultEnum;
using L = game::SpawnLocationEnum;

// Commands are run directly, not through a scripting pass, so each test sees the effect of one
// execution at a time. The cap of 10 leaves room for the arrivals here; the test of a full level
// lowers it.
class SpawningKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        put("Characters/thug", std::make_shared<CharacterData>());
        mode->difficulty->maxEnnemiesForReinforcements = 10;
        runner = timeline({});
    }

    // The runner timeline stands as the level object the command runs for. Tests whose commands
    // look up spawners or grids put it in a level group first, or replace it with the level's own
    // timeline.
    R run(FunctionData& function)
    {
        FunctionContext_s context(std::static_pointer_cast<LevelObject>(runner));
        function.execute(context);
        return context.result;
    }

    std::shared_ptr<FunctionData::spawn_reinforcements> reinforcements()
    {
        auto kind = std::make_shared<FunctionData::spawn_reinforcements>();
        kind->characterDataRef.set_Path("Characters/thug");
        return kind;
    }

    std::shared_ptr<LevelObject::Timeline> runner;
};

TEST_F(SpawningKinds, ArrivalsOfOneRunMoveToNeighbouringPlaces)
{
    // Each row gives a starting place, the count of earlier arrivals this frame, and the place and
    // offset expected. The count pushes the arrival further out: 2 at leftDown gives left with x
    // -2. Upper places move along negative z, lower ones along positive z, and sky places rise in
    // y. A count of 0 changes nothing, and neither does the spawners choice.
    const struct {
        L location;
        int32_t n;
        L expected;
        FixVec3 offset;
    } cases[] = {
        {L::left, 1, L::leftDown, FixVec3(Fix::from_int(-1), Fix(), Fix())},
        {L::right, 1, L::rightDown, FixVec3(Fix::One, Fix(), Fix())},
        {L::leftDown, 2, L::left, FixVec3(Fix::from_int(-2), Fix(), Fix())},
        {L::up, 1, L::upRight, FixVec3(Fix(), Fix(), Fix::from_int(-1))},
        {L::downRight, 1, L::downLeft, FixVec3(Fix(), Fix(), Fix::One)},
        {L::skyRightDown, 1, L::skyLeftUp, FixVec3(Fix(), Fix::One, Fix())},
        {L::left, 0, L::left, FixVec3()},
        {L::spawners, 1, L::spawners, FixVec3()},
    };
    for (const auto& c : cases) {
        scripting::ReinforcementLocation_s entry{c.location, FixVec3()};
        scripting::modify_location_from_count_this_frame(c.n, entry);
        EXPECT_EQ(entry.location, c.expected) << static_cast<int>(c.location) << " " << c.n;
        EXPECT_EQ(entry.offset, c.offset) << static_cast<int>(c.location) << " " << c.n;
    }

    // One flag per location, indexed by the enum's value. The count of 1 turns the asked left and
    // right into leftDown and rightDown. The spawners flag adds no entry, so the 19 values split
    // into 2 asked, 10 other sides, 6 sky places and spawners itself.
    Array<bool> flags(19);
    flags[static_cast<int32_t>(L::left)] = true;
    flags[static_cast<int32_t>(L::right)] = true;
    flags[static_cast<int32_t>(L::spawners)] = true;
    std::vector<scripting::ReinforcementLocation_s> priority, secondary, sky;
    scripting::fill_reinforcement_locations(flags, 1, priority, secondary, sky);
    ASSERT_EQ(priority.size(), 2u);
    EXPECT_EQ(priority[0].location, L::leftDown);
    EXPECT_EQ(priority[1].location, L::rightDown);
    EXPECT_EQ(secondary.size(), 10u) << "every side location but those asked";
    EXPECT_EQ(sky.size(), 6u);
    // The same vectors are passed again, still filled from the first call, so this also checks
    // that the function clears them before filling.
    scripting::fill_reinforcement_locations(Array<bool>(2), 0, priority, secondary, sky);
    EXPECT_TRUE(priority.empty()) << "a short flag array asks for nothing";
}

TEST_F(SpawningKinds, ReinforcementsFollowTheEnemyMultiplier)
{
    // The counter carries the fraction between runs: 0.5 brings nobody, then 0.5 + 0.5 = 1 brings
    // one character and leaves 0.
    mode->difficulty->enemyMultiplier = Fix(0x8000);  // 0.5
    auto kind = reinforcements();
    LogLinesSince log;
    run(*kind);
    EXPECT_EQ(level->characterList.Count(), 0);
    EXPECT_EQ(state->reinforcementsCounter, Fix(0x8000));
    run(*kind);
    EXPECT_EQ(level->characterList.Count(), 1);
    EXPECT_EQ(state->reinforcementsCounter, Fix());

    // 0 + 2.5 brings two characters, three in total, and keeps 0.5 for the next run.
    mode->difficulty->enemyMultiplier = Fix(0x28000);  // 2.5
    run(*kind);
    EXPECT_EQ(level->characterList.Count(), 3);
    EXPECT_EQ(state->reinforcementsCounter, Fix(0x8000));
    // Exactly one character arrives although the multiplier is still 2.5, taking the total from
    // three to four.
    kind->canBeMultiplied = false;
    run(*kind);
    EXPECT_EQ(level->characterList.Count(), 4);
    EXPECT_EQ(state->reinforcementsCounter, Fix::from_int(2)) << "held at 2 without multiplying";
}

TEST_F(SpawningKinds, AFullLevelAnswersNegativeAndCountsNothing)
{
    mode->difficulty->maxEnnemiesForReinforcements = 1;
    auto kind = reinforcements();
    run(*kind);
    ASSERT_EQ(level->characterList.Count(), 1);
    // The arrival is given life before the cap of 1 is tried again. The counter is read after the
    // first run, so the comparison below covers the refused run alone: a refusal must not add to
    // the fraction carried over.
    for (const auto& character : level->characterList) character->life = Fix::One;
    const Fix counter = state->reinforcementsCounter;
    EXPECT_EQ(run(*kind), R::negative);
    EXPECT_EQ(state->reinforcementsCounter, counter);
    EXPECT_EQ(level->characterList.Count(), 1);
}

TEST_F(SpawningKinds, SpawnCharacterPicksTheFirstFarthestSpawnerOnATie)
{
    auto near = object<LevelObject::CharacterSpawner>(0, "near");
    auto first = object<LevelObject::CharacterSpawner>(1, "first");
    auto second = object<LevelObject::CharacterSpawner>(2, "second");
    for (auto& spawner : {near, first, second}) spawner->characterDataRef.set_Path("Characters/thug");
    // The two far spawners lie at x 20 and -20, the same distance either side of x 0, while near
    // is at 1. The tie must go to the earlier one in the group, which has id 1.
    near->position = FixVec2(Fix::from_int(1), Fix());
    first->position = FixVec2(Fix::from_int(20), Fix());
    second->position = FixVec2(Fix::from_int(-20), Fix());
    use_level({group("A", {runner, near, first, second})});
    auto player = add_object<Character>();
    player->playerId = 0;
    player->teamId = 0;
    FunctionData::spawn_character spawn;
    spawn.mode = FunctionData::spawn_character::ChoiceModeEnum::farthestFromPlayers;
    run(spawn);
    ASSERT_EQ(level->characterList.Count(), 2);
    // Entry 0 is the player added above, so the spawned fighter is entry 1.
    EXPECT_EQ(level->characterList[1]->spawnerId, 1);
    EXPECT_EQ(level->characterSpawnerInstanceArray[1].spawnCount, 1);
}

// Spawner b has no data path and sits between two good ones. One pickup in the list means a was
// served and the command stopped at b without reaching c.
TEST_F(SpawningKinds, APickupSpawnerWithoutDataStopsTheCommandWithADataError)
{
    auto pickup = std::make_shared<PickupData>();
    put("Pickups/apple", pickup);
    auto a = object<LevelObject::PickupSpawner>(0, "a");
    auto b = object<LevelObject::PickupSpawner>(1, "b");
    auto c = object<LevelObject::PickupSpawner>(2, "c");
    a->pickupDataRef.set_Path("Pickups/apple");
    c->pickupDataRef.set_Path("Pickups/apple");
    auto spawn = std::make_shared<FunctionData::spawn_pickup>();
    use_level({group("A", {timeline({keyframe(0, spawn)}), a, b, c})});
    // The command sits on a keyframe of this level, so it must run for the level's own timeline.
    // That place also gives it the number 0 in the error's name; commands outside a level are
    // logged without a number.
    runner = data->_timelineArray[0];
    LogLinesSince log;
    run(*spawn);
    EXPECT_EQ(level->pickupList.Count(), 1);
    bool reported = false;
    for (const std::string& line : log.lines())
        reported = reported || line == "[DataError] [FunctionData_spawn_pickup_0] Null PickupData on b";
    EXPECT_TRUE(reported);
}

TEST_F(SpawningKinds, ReferencesRunWithoutALevelObjectNameNothingAndAreReportedOncePerCommand)
{
    use_level({group("A", {runner, object<LevelObject::PlayerStartGrid>(0, "grid"), object<LevelObject::PhysicalObjectSpawner>(0)})});
    state->playerStateArray = Array<PlayerState_s>(1);
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(1);
    // A frame count other than 0 makes the check below meaningful: had the hole moved the respawn
    // point, its time would read 5 and not 0. The crate likewise carries the id of a real spawner,
    // so a reference that did resolve could reach it.
    state->framesElapsed = 5;
    auto crate = add_object<DestroyableObjectInstance>();
    crate->spawnerId = 0;
    FunctionData::on_hole_spawned hole;
    FunctionData::despawn_destroyable despawn;
    auto character = add_object<Character>();
    LogLinesSince log;
    for (int32_t run = 0; run < 2; ++run)
        for (FunctionData* command : {static_cast<FunctionData*>(&hole), static_cast<FunctionData*>(&despawn)}) {
            // The context names a character but no level object, as when a move's frame runs a
            // command. Each command runs twice, yet the exact list below allows one line from
            // each, in order.
            FunctionContext_s byMoveFrame(character.get(), nullptr, nullptr);
            command->execute(byMoveFrame);
        }
    const std::vector<std::string> expected{
        "[DataError] [FunctionData_on_hole_spawned] A level object reference was resolved without a level object; it names nothing here",
        "[DataError] [FunctionData_despawn_destroyable] A level object reference was resolved without a level object; it names "
        "nothing here"};
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(state->internalPlayerStateArray[0].lastTimeLastPositionWasSet, 0);
    EXPECT_FALSE(crate->despawnAfterAnim);
}

TEST_F(SpawningKinds, AHoleMovesThePlayersRespawnPointsToTheGrid)
{
    auto grid = object<LevelObject::PlayerStartGrid>(0, "after the hole");
    grid->position = FixVec2(Fix::from_int(4), Fix::One);
    use_level({group("A", {runner, grid})});
    state->playerStateArray = Array<PlayerState_s>(2);
    // Four respawn entries for two players: entries 0 and 1 take the grid's start positions and
    // the frame count 77, and the other two must keep their defaults.
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(4);
    state->framesElapsed = 77;
    FunctionData::on_hole_spawned hole;
    run(hole);
    for (int32_t i = 0; i < 4; ++i) {
        const GameState::InternalPlayerState_s& player = state->internalPlayerStateArray[i];
        EXPECT_EQ(player.lastPosition, i < 2 ? grid->get_player_start_position(i) : FixVec2()) << i;
        EXPECT_EQ(player.lastTimeLastPositionWasSet, i < 2 ? 77 : 0) << i;
    }
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(1);
    run(hole);  // more players than respawn points: only those there are set
    EXPECT_EQ(state->internalPlayerStateArray[0].lastTimeLastPositionWasSet, 77);
}

}  // namespace

namespace {

TEST_F(SpawningKinds, SpawnRobotPlacesTheRobotOnTheGroundPointAndKeepsItsSpawnAnimationChoice)
{
    put("robots/crane", std::make_shared<RobotData>());
    auto spawn = std::make_shared<FunctionData::spawn_robot>();
    spawn->dataRef.set_Path("robots/crane");
    // The ground point's second coordinate becomes negative z and the height is 0, so (7, 2) is
    // expected at (7, 0, -2).
    spawn->position = FixVec2(Fix::from_int(7), Fix::from_int(2));
    spawn->skipSpawnAnim = true;
    run(*spawn);
    ASSERT_EQ(level->robotList.Count(), 1);
    const RobotInstance& robot = *level->robotList[0];
    EXPECT_EQ(robot.dataRef.Path().view_or_empty(), "robots/crane");
    EXPECT_EQ(robot.position, FixVec3(Fix::from_int(7), Fix(), Fix::from_int(-2)));
    EXPECT_TRUE(robot.skipSpawnAnim);

    auto blank = std::make_shared<FunctionData::spawn_robot>();
    run(*blank);
    EXPECT_EQ(level->robotList.Count(), 1) << "a blank path spawns nothing";
}

}  // namespace
