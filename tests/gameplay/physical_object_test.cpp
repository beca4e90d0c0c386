// Physical objects: life loss and gain with their events, the spawner's
// minimum life, direction, references by uid and moving on slopes.
#include "gameplay/characters/character.h"
#include "gameplay/game_view_links.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/physical_object_ref.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "support/running_level.h"

#include <string>
#include <vector>

namespace {

// Records the order of its life events.
class RecordingObject : public PhysicalObjectBase {
public:
    std::vector<std::string> events;
    void on_die() override { events.push_back("die"); }
    // The shift drops the 16 fraction bits, so a loss of 30 is recorded as "substract 30". The
    // amount is the one the hook receives, not the life that was actually left.
    void on_life_substract(Fix amount) override { events.push_back("substract " + std::to_string(amount.raw >> 16)); }
};

// The installed callbacks capture nothing, so they reach the running test's list through this
// pointer. It is null outside a test.
std::vector<Fix>* viewEvents = nullptr;

class PhysicalObjects : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // Set before the links go in, because the life-change callback dereferences the pointer
        // without a null check.
        viewEvents = &_viewEvents;
        GameViewLinks links;
        links.viewInstalled = [] { return true; };
        links.onObjectLifeChange = [](PhysicalObjectBase&, Fix amount, UiEventTypeEnum, PhysicalObjectBase*) {
            viewEvents->push_back(amount);
        };
        game_view_links::install(links);
    }
    void TearDown() override
    {
        // The default links replace the recording ones before the pointer is cleared, so no
        // recording callback can run with a null list.
        game_view_links::install(GameViewLinks{});
        viewEvents = nullptr;
        RunningLevel::TearDown();
    }
    // Signed amounts in the order the view was told of them: losses are negative, gains positive.
    std::vector<Fix> _viewEvents;
};

TEST_F(PhysicalObjects, ALossThatKillsCallsOnDieOnceBeforeTheLoss)
{
    auto object = add_object<RecordingObject>();
    object->life = Fix::from_int(20);
    object->life_substract(Fix::from_int(30), UiEventTypeEnum::gotHit, nullptr);
    // Going from 20 to -10 crosses zero, so on_die runs first and on_life_substract follows with
    // the full 30, not the 20 that were left.
    EXPECT_EQ(object->events, (std::vector<std::string>{"die", "substract 30"}));
    EXPECT_EQ(object->life, Fix::from_int(-10));
    object->life_substract(Fix::from_int(30), UiEventTypeEnum::gotHit, nullptr);
    // The object is already dead, so the second loss adds only its "substract" entry to the two
    // earlier ones; a second "die" would make four.
    EXPECT_EQ(object->events.size(), 3u);
    EXPECT_EQ(object->life, Fix::from_int(-40));
    EXPECT_EQ(_viewEvents, (std::vector<Fix>{Fix::from_int(-30), Fix::from_int(-30)}));
}

TEST_F(PhysicalObjects, LifeNeverFallsBelowMinusAThousandEvenForTheLargestLoss)
{
    auto object = add_object<RecordingObject>();
    // Starting at the floor is the hard case: -1000 minus nearly 32768 lies below what a 16.16
    // number can hold, so a plain subtraction would wrap to a positive life. From 5 the result
    // still fits, and only the floor is tested.
    object->life = Fix::from_int(-1000);
    object->life_substract(Fix::MaxValue, UiEventTypeEnum::gotHit, nullptr);
    EXPECT_EQ(object->life, Fix::from_int(-1000));
    object->life = Fix::from_int(5);
    object->life_substract(Fix::MaxValue, UiEventTypeEnum::gotHit, nullptr);
    EXPECT_EQ(object->life, Fix::from_int(-1000));
}

TEST_F(PhysicalObjects, ASpawnedCharacterStopsAtItsSpawnersMinimumLife)
{
    auto spawner = std::make_shared<LevelObject::CharacterSpawner>();
    spawner->minimumLife = Fix::from_int(10);
    auto data = std::make_shared<LevelData>();
    auto group = std::make_shared<LevelObject::Group>();
    // The spawner is found through the level's data, so it has to sit in a group of an asset the
    // level refers to by path.
    group->childArray = Array<std::shared_ptr<LevelObject>>{spawner};
    data->groupArray = Array<std::shared_ptr<LevelObject::Group>>{group};
    data->on_root_asset_modified("levels/minimum");
    put("levels/minimum", data);
    level->levelDataRef.set_Path("levels/minimum");

    auto character = add_object<Character>();
    character->spawnerId = 3;  // clamped onto the only spawner
    character->life = Fix::from_int(15);
    // 15 - 20 would give -5; the spawner's minimum of 10 replaces it, so this character cannot be
    // killed by the loss.
    character->life_substract(Fix::from_int(20), UiEventTypeEnum::gotHit, nullptr);
    EXPECT_EQ(character->life, Fix::from_int(10));
}

TEST_F(PhysicalObjects, GainsStopAtTheMaximumAndNothingIsNothing)
{
    auto object = add_object<RecordingObject>();
    object->life = Fix::from_int(100);
    object->life_add(Fix::from_int(5), UiEventTypeEnum::pickupLife);
    EXPECT_EQ(object->life, object->get_MaxLife());
    object->life_add(Fix(), UiEventTypeEnum::pickupLife);
    object->life_substract(Fix(), UiEventTypeEnum::gotHit, nullptr);
    // Only the gain of 5 is reported, with the amount asked for rather than the part the maximum
    // let through. The two zero amounts return without a view event or a hook call.
    EXPECT_EQ(_viewEvents, (std::vector<Fix>{Fix::from_int(5)}));
    EXPECT_TRUE(object->events.empty());
}

TEST_F(PhysicalObjects, OnlyExactlyOneFacesRight)
{
    auto object = add_object<RecordingObject>();
    // 0x8000 is 0.5: positive, yet still not exactly 1, so the sprite is flipped and the direction
    // reads back as -1 instead of the value passed in.
    object->set_Direction(Fix(0x8000));
    EXPECT_TRUE(object->sprite->flipX);
    EXPECT_EQ(object->get_Direction(), Fix::from_int(-1));
    object->set_Direction(Fix::from_int(1));
    EXPECT_FALSE(object->sprite->flipX);
}

TEST_F(PhysicalObjects, AReferenceToAnObjectOfAnotherKindReadsNoneAndForgetsTheUid)
{
    auto hazard = add_object<HazardInstance>();
    PhysicalObjectRef_s<Character> reference(hazard->uid);
    EXPECT_EQ(reference.Value(), nullptr);
    // The failed lookup also resets the stored uid to 0, so reading a reference can change it.
    EXPECT_EQ(reference.uid, 0u);

    auto character = add_object<Character>();
    PhysicalObjectRef_s<Character> toCharacter(character);
    EXPECT_EQ(toCharacter.Value(), character);
    // The local pointer still keeps the character alive, but the reference resolves through the
    // level's list and no longer finds it there.
    level->characterList.Clear();
    EXPECT_TRUE(toCharacter.IsNull());
    EXPECT_EQ(toCharacter.uid, 0u);
}

TEST_F(PhysicalObjects, ASlopeTiltsMovesOnTheGroundAndInTheAir)
{
    auto decor = std::make_shared<DecorData>();
    auto slope = std::make_shared<DecorObject::Zone>();
    slope->type = DecorZoneEnum::slope;
    // A slope of 0.5 over a square from -10 to 10 around the origin, so both one-unit moves below
    // start and end inside the zone.
    slope->value = Fix(0x8000);
    slope->zone = Zone_s{Array<FixVec2>{FixVec2(Fix::from_int(-10), Fix::from_int(-10)),
                                        FixVec2(Fix::from_int(10), Fix::from_int(-10)),
                                        FixVec2(Fix::from_int(10), Fix::from_int(10)),
                                        FixVec2(Fix::from_int(-10), Fix::from_int(10))}};
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{slope};
    decor->on_root_asset_modified("decors/slope");
    auto data = std::make_shared<LevelData>();
    data->decorDataRef.set_Path("decors/slope");
    put("decors/slope", decor);
    put("levels/slope", data);
    level->levelDataRef.set_Path("levels/slope");

    struct Case {
        Fix height;
        FixVec3 moved;
    };
    // Both cases move by 1 along x. On the ground the step becomes 0.5 in x and 0.5 in z with the
    // height unchanged; at height 2 x keeps its full 1, while the height and z each gain 0.5.
    for (const Case c : {Case{Fix(), FixVec3(Fix(0x8000), Fix(), Fix(0x8000))},
                         Case{Fix::from_int(2), FixVec3(Fix::from_int(1), Fix(0x8000), Fix(0x8000))}}) {
        auto object = add_object<RecordingObject>(FixVec3(Fix(), c.height, Fix()));
        object->translate(Fix::from_int(1), Fix(), Fix());
        // The start position is taken off first, so the two heights can be compared by
        // displacement alone.
        EXPECT_EQ(object->Position() - FixVec3(Fix(), c.height, Fix()), c.moved) << c.height.raw;
    }
}

TEST_F(PhysicalObjects, ToxicSlowdownWithoutADivisorSlowsNothing)
{
    put("SurvivalConfig", std::make_shared<SurvivalConfigData>());
    auto character = add_object<Character>();
    character->toxicByBuffTimer = 5;  // the survival configuration's amount is missing or 0
    character->toxicSlowdownTimer = 5;
    character->toxicSlowdownAmount = Fix(-0x8000);  // divisor 1 + 2 x -0.5 = 0
    character->translate(Fix::from_int(1), Fix(), Fix());
    // A divisor of 0 is skipped rather than divided by, so the character moves the full 1.
    EXPECT_EQ(character->X(), Fix::from_int(1));
    character->toxicSlowdownAmount = Fix(0x8000);  // divisor 2
    character->translate(Fix::from_int(1), Fix(), Fix());
    // With divisor 2 the second step covers 0.5, which brings x from 1 to 1.5, or 0x18000.
    EXPECT_EQ(character->X(), Fix(0x18000));
}

}  // namespace
