// The level's factories: character spawners (extra copies, off-screen
// sides, unknown kinds), the newcomers' spawn protection, the zone a
// destroyable switches off, pickups and their data errors, and the
// level-start objects of every spawner kind.
#include "gameplay/level_links.h"
#include "schema/activable_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/pickup_data.h"
#include "support/log_capture.h"
#include "world_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stage for calling the level's factories directly: a camera at (0, 3), one counter slot for
// character spawners and minimal data for a pickup, a hazard and an activable. Tests that need
// destroyables or more zones add their own.
class LevelSpawning : public WorldStage {
protected:
    void SetUp() override
    {
        WorldStage::SetUp();
        // A fixed seed makes the random side and depth of off-screen spawns repeat from run to
        // run.
        state->random->init(7);
        auto camera = std::make_shared<Camera>();
        camera->set_position(at(0, 3));
        level->cameraList.Add(camera);
        // The spawn count of spawner 0 is kept here, so the slot has to exist before the first
        // spawn_npc.
        level->characterSpawnerInstanceArray = Array<CharacterSpawnerInstance_s>(1);
        put("pickups/apple", std::make_shared<PickupData>());
        put("hazards/door", std::make_shared<HazardData>());
        put("activables/plate", std::make_shared<ActivableData>());
    }

    // A new object has no motion history: both earlier positions equal the current one, so its
    // first frame sees no movement from the origin. It must also have a uid, as 0 means none.
    static void expect_placed(const PhysicalObjectBase& object, FixVec3 position)
    {
        EXPECT_NE(object.uid, 0u);
        EXPECT_EQ(object.Position(), position);
        EXPECT_EQ(object.previousPosition, position);
        EXPECT_EQ(object.previousPreviousPosition, position);
    }

    FunctionContext_s context;
    // Empty references, passed where a spawn call could name its own character or pickup.
    const AssetRef_s<CharacterData> noCharacter;
    const AssetRef_s<PickupData> noPickup;
};

TEST_F(LevelSpawning, ASpawnerWithAnOffsetSpendsTheReinforcementsOnAnExtraCopy)
{
    LevelObject::CharacterSpawner spawner;
    spawner.position = at(4, 2);
    // The extra copy stands at the spawner's position plus this offset, (4, 2) + (1, 0) = (5, 2).
    spawner.multiplyOffset = at(1, 0);
    state->reinforcementsCounter = Fix(0x18000);  // 1.5
    level->spawn_npc(spawner, context, noCharacter, noPickup, false);
    ASSERT_EQ(level->characterList.Count(), 2);
    EXPECT_EQ(level->characterList[0]->LevelSpacePosition(), at(5, 2));  // the extra one first
    EXPECT_EQ(level->characterList[1]->LevelSpacePosition(), at(4, 2));
    // One whole reinforcement is spent on the extra copy and the fraction stays: 1.5 - 1 = 0.5.
    EXPECT_EQ(state->reinforcementsCounter, Fix(0x8000));
    // Both the extra copy and the regular one count as spawns of this spawner.
    EXPECT_EQ(level->characterSpawnerInstanceArray[0].spawnCount, 2);
    // With 0.5 left there is not enough for another copy, so this call adds one character and the
    // list grows from 2 to 3.
    level->spawn_npc(spawner, context, noCharacter, noPickup, false);
    EXPECT_EQ(level->characterList.Count(), 3);
    expect_placed(*level->characterList[2], game::level_position_to_world_position(at(4, 2), Fix()));
}

TEST_F(LevelSpawning, OffScreenSidesAndUnknownKinds)
{
    LevelObject::CharacterSpawner spawner;
    spawner.name = "gate";
    spawner.type = LevelObject::SpawnerTypeEnum::offScreen;
    spawner.position = at(0, 3);
    const FixBoundingBox2d_s view = game::CamerasBounds();
    for (int32_t i = 0; i < 6; ++i) {
        // Copies the generator, so looking at the next sample does not advance the one the level
        // draws from. The side is the first draw of the spawn, and a sample above the middle of
        // the int32 range means left.
        RandomGenerator next = *state->random;
        const bool left = next.InternalSample() > 0x3FFFFFFF;
        const auto character = level->spawn_npc(spawner, context, noCharacter, noPickup, false);
        // The newcomer appears two units outside the view on the drawn side.
        EXPECT_EQ(character->X(), left ? view.Left() - Fix::from_int(2) : view.Right() + Fix::from_int(2));
        const Fix depth = character->LevelSpacePosition().y;
        // The lower end of the depth range is allowed and the upper end is not.
        EXPECT_TRUE(Fix(0x18000) <= depth && depth < Fix(0x48000));  // the spawn zone, 3.0 high around 3.0
    }

    const int32_t count = level->characterList.Count();
    // Starts collecting here, so the lines below come from the two refused spawns alone.
    const LogLinesSince log;
    // The type is still offScreen, so the side is looked at and 7 is no known one.
    spawner.side = static_cast<LevelObject::SpawnSideEnum>(7);
    EXPECT_EQ(level->spawn_npc(spawner, context, noCharacter, noPickup, false), nullptr);
    // The side is still 7, yet one error about the type is expected: the type is judged first, and
    // an unknown one never gets as far as the side.
    spawner.type = static_cast<LevelObject::SpawnerTypeEnum>(9);
    EXPECT_EQ(level->spawn_npc(spawner, context, noCharacter, noPickup, false), nullptr);
    // A refused spawn leaves no character behind in the list.
    EXPECT_EQ(level->characterList.Count(), count);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[DataError] [LevelState.spawn_npc(spawner).gate] Unknown spawn side 7.",
                                                     "[DataError] [LevelState.spawn_npc(spawner).gate] Unknown spawner type 9."}));
}

TEST_F(LevelSpawning, NewcomersOffFreeGroundAreProtectedUntilTheyStandOnIt)
{
    // The block covers x 10 to 12 and depth 2 to 4, so (11, 3) is inside it and (4, 3) is well
    // clear.
    add_zone(DecorZoneEnum::collision, {{10, 2}, {10, 4}, {12, 4}, {12, 2}});
    struct Case {
        const char* name;
        FixVec2 point;
        bool protectedAtSpawn;
    };
    const Case cases[] = {{"on the floor", at(4, 3), false},
                          {"beyond the floor's back edge", at(4, 8), true},
                          {"in a block", at(11, 3), true}};
    for (const Case& c : cases) {
        // The three newcomers take indexes 0, 1 and 2 of the character list, which is how the one
        // beyond the back edge is found again below.
        const auto character = level->spawn_npc(noCharacter, game::level_position_to_world_position(c.point, Fix()), -1,
                                                -1, String(), 0, -1, Fix::from_int(-1));
        EXPECT_EQ(character->isSpawnInvincible, c.protectedAtSpawn) << c.name;
        // Protection and background collision are opposites: a newcomer that starts in a wall or
        // off the floor ignores the background until it has free ground under it.
        EXPECT_EQ(character->get_CollidesWithBackground(), !c.protectedAtSpawn) << c.name;
        EXPECT_EQ(character->IsScriptedInvincibleIgnoringUndergroundMode(), c.protectedAtSpawn) << c.name;
    }

    // Its frames keep the protection off the floor and end it on free ground.
    const std::shared_ptr<Character> outside = level->characterList[1];
    // The character being updated is a global, so it is set by hand before each update_state that
    // is called outside the level's own update.
    game::character = outside;
    outside->update_state();
    EXPECT_TRUE(outside->isSpawnInvincible);
    // (6, 3) is on the floor and four units left of the block, so this frame ends the protection.
    outside->set_LevelSpacePosition(at(6, 3));
    game::character = outside;
    outside->update_state();
    EXPECT_FALSE(outside->isSpawnInvincible);
    EXPECT_TRUE(outside->get_CollidesWithBackground());
}

TEST_F(LevelSpawning, ADestroyableSwitchesOffOnlyTheZoneItsSpawnerNames)
{
    add_zone(DecorZoneEnum::collision, {{10, 2}, {10, 4}, {12, 4}, {12, 2}});
    // The first block stays unnamed on purpose, to be told apart from the one the spawner names
    // later.
    add_zone(DecorZoneEnum::collision, {{14, 2}, {14, 4}, {16, 4}, {16, 2}})->set_Name("gate");
    // One instance for each zone of the stage. The gate was added last and has index 2.
    level->zoneInstanceArray = Array<ZoneInstance_s>(3);
    put("destroyables/crate", std::make_shared<DestroyableObjectData>());
    auto spawner = std::make_shared<LevelObject::PhysicalObjectSpawner>();
    // The 0 passed as the last argument below refers to this spawner, the first of the array.
    data->_destroyableSpawnerArray = LevelData::Objects<LevelObject::PhysicalObjectSpawner>{spawner};
    AssetRef_s<DestroyableObjectData> crate;
    crate.set_Path("destroyables/crate");
    // Returns the flags of all zones, so a zone switched off by mistake shows as well as one
    // missed.
    const auto inactive = [&] {
        std::vector<bool> flags;
        for (const ZoneInstance_s& zone : level->zoneInstanceArray) flags.push_back(zone.inactive);
        return flags;
    };
    // Without a zone to activate it names none, not every unnamed zone.
    level->spawn_destroyable_object(crate, FixVec3(), 0);
    EXPECT_EQ(inactive(), (std::vector<bool>{false, false, false}));
    // The spawner is changed in place, and the second spawn reads the new name.
    spawner->zoneToActivate = "gate";
    level->spawn_destroyable_object(crate, FixVec3(), 0);
    EXPECT_EQ(inactive(), (std::vector<bool>{false, false, true}));
}

TEST_F(LevelSpawning, PickupsWithoutDataAreDataErrors)
{
    const LogLinesSince log;
    LevelObject::PickupSpawner spawner;
    spawner.name = "crate";
    // The spawner has neither a pickup of its own nor a random list. It reports under its own name
    // and stops there, so this call adds one line and not the null-data line as well.
    EXPECT_EQ(level->spawn_pickup(spawner, FixVec3()), nullptr);
    EXPECT_EQ(level->spawn_pickup(noPickup, FixVec3(), false), nullptr);
    EXPECT_EQ(level->pickupList.Count(), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[DataError] [LevelState.spawn_pickup(spawner).crate] Pickup Spawner crate: No Pickup Data.",
                               "[DataError] [LevelState_spawn_pickup] Null PickupData."}));

    AssetRef_s<PickupData> apple;
    apple.set_Path("pickups/apple");
    // The spawner's own reference is still empty, so the apple can only come from the random list,
    // where an empty entry stands before it.
    spawner.randomPickupArray = Array<AssetRef_s<PickupData>>{noPickup, apple};
    const auto pickup = level->spawn_pickup(spawner, FixVec3(Fix::One, Fix(), Fix()));
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->pickupDataRef.Path(), String("pickups/apple"));
    // The two refused pickups were not added, so this is the first one in the list.
    EXPECT_EQ(level->pickupList.Count(), 1);
}

TEST_F(LevelSpawning, ObjectsNamingMissingDataAreLeftOutWithOneDataErrorEach)
{
    const LogLinesSince log;
    auto pickup = std::make_shared<LevelObject::PickupSpawner>();
    pickup->name = "lost apple";
    // A path that leads to no data is a different error from an empty reference: the message says
    // missing and quotes the path.
    pickup->pickupDataRef.set_Path("pickups/lost");
    pickup->spawnAtMapStart = true;
    auto crate = std::make_shared<LevelObject::PhysicalObjectSpawner>();
    crate->objectDataRef.set_Path("destroyables/lost");
    crate->spawnAtMapStart = true;
    auto door = std::make_shared<LevelObject::HazardSpawner>();
    door->objectDataRef.set_Path("hazards/lost");
    data->_pickupSpawnerArray = LevelData::Objects<LevelObject::PickupSpawner>{pickup};
    data->_destroyableSpawnerArray = LevelData::Objects<LevelObject::PhysicalObjectSpawner>{crate};
    data->_hazardSpawnerArray = LevelData::Objects<LevelObject::HazardSpawner>{door};
    // Goes through the level's spawners and skips each object whose data cannot be found instead
    // of stopping at the first.
    level->spawn_level_start_objects(*data);
    EXPECT_EQ(level->pickupList.Count(), 0);
    EXPECT_EQ(level->physicalObjectList.Count(), 0);
    // The order is part of the check: pickups, then destroyables, then hazards, with one line
    // each.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[DataError] [LevelState_spawn_pickup] Missing PickupData \"pickups/lost\".",
                                        "[DataError] [LevelState_spawn_destroyable_object] Missing DestroyableObjectData \"destroyables/lost\".",
                                        "[DataError] [LevelState_spawn_hazard] Missing HazardData \"hazards/lost\"."}));
    // The level goes on.
    level->update_physical_objects_and_remove_destroyed();
    level->update_physical_objects_hits();
    // Neither pass over the objects adds a fourth line, so nothing half made was left to update.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(LevelSpawning, TheLevelStartWalkPlacesEverySpawnersObject)
{
    auto visual = std::make_shared<LevelObject::CharacterSpawner>();
    visual->position = at(2, 1);
    // With visual data set, the level start makes a hazard instance for this character spawner,
    // and that is the object looked up below.
    visual->visualDataRef.set_Path("hazards/door");
    auto ball = std::make_shared<LevelObject::BallSpawner>();
    ball->position = at(6, 2);
    auto plate = std::make_shared<LevelObject::ActivableSpawner>();
    plate->position = at(8, 2);
    plate->dataRef.set_Path("activables/plate");
    data->_characterSpawnerArray = LevelData::Objects<LevelObject::CharacterSpawner>{visual};
    data->_ballSpawnerArray = LevelData::Objects<LevelObject::BallSpawner>{ball};
    data->_activableSpawnerArray = LevelData::Objects<LevelObject::ActivableSpawner>{plate};
    level->spawn_level_start_objects(*data);

    ASSERT_EQ(level->physicalObjectList.Count(), 3);
    // Balls come before the character spawners' visuals.
    const auto door = std::dynamic_pointer_cast<HazardInstance>(level->physicalObjectList[1]);
    ASSERT_NE(door, nullptr);
    // Level depth becomes negative z. The raw 39321 is about 0.6, so the visual for (2, 1) sits
    // 0.6 below the floor and 0.6 further along the depth: x 2, y -0.6, z -1.6.
    expect_placed(*door, FixVec3(Fix::from_int(2), Fix(-39321), -(Fix::One + Fix(39321))));
    // The visual is tied to its spawner by the index in the character spawner array. The ordinary
    // spawner id stays -1, so it is not mistaken for the first hazard spawner.
    EXPECT_EQ(door->characterSpawnerId, 0);
    EXPECT_EQ(door->spawnerId, -1);
    const auto spawnedBall = std::dynamic_pointer_cast<BallInstance>(level->physicalObjectList[0]);
    ASSERT_NE(spawnedBall, nullptr);
    EXPECT_EQ(spawnedBall->teamId, 99);
    const auto activable = std::dynamic_pointer_cast<ActivableInstance>(level->physicalObjectList[2]);
    ASSERT_NE(activable, nullptr);
    expect_placed(*activable, game::level_position_to_world_position(at(8, 2), Fix()));
    EXPECT_EQ(activable->teamId, 99);
    EXPECT_EQ(activable->state, ActivableInstance::StateEnum::idle);
    EXPECT_EQ(activable->bonusId, -1);
    EXPECT_EQ(activable->deactivateTimer, -1);
    // Here the ordinary id is used: index 0 of the activable spawner array.
    EXPECT_EQ(activable->spawnerId, 0);

    // Given a spawn time of 30 the activable begins in the spawning state with that timer, whereas
    // those placed at the level start are idle at once.
    const auto spawning = level->spawn_activable(plate->dataRef, FixVec3(), 30, -1);
    EXPECT_EQ(spawning->state, ActivableInstance::StateEnum::spawning);
    EXPECT_EQ(spawning->spawnTimer, 30);
}

}  // namespace
