// Activables: the state machine as one table, the pressure plate and its
// timer, hit activation and destroying a whole kind.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/objects/activable_instance.h"
#include "object_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using S = ActivableInstance::StateEnum;

// World coordinates of the level position at(4, 3): the depth changes sign. Characters put at(4,
// 3) therefore stand right at the object.
const FixVec3 place(Fix::from_int(4), Fix(), -Fix::from_int(3));

// Offers one kind of activable, "objects/switch", whose data the tests keep hold of. Instances
// read that data as they run, so changing a field of it also affects objects already spawned.
class Activables : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        data = std::make_shared<ActivableData>();
        data->sprite.set_Path("sprites/switch");
        put("objects/switch", data);
        // Starts with the full set of animations; tests that need a shortcut through the states
        // put a smaller set in its place.
        put_animations({});
    }

    // The switch's sprite with every animation but those left out, each four frames long.
    void put_animations(const std::vector<std::string>& leftOut)
    {
        // Leaving a name out is how the tests make the machine skip a state or fall back on
        // another animation.
        std::vector<AnimationSpec> specs;
        for (const char* name :
             {"idle", "spawning", "activate", "activated", "deactivate", "destroying", "destroyingFromActivation"})
            if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end()) specs.push_back({name, 4});
        put_sprite("sprites/switch", specs);
    }

    // With the default timer of -1 the object is idle at once; a positive one makes it start in
    // the spawning state.
    std::shared_ptr<ActivableInstance> spawn(FixVec3 position = place, int32_t spawnTimer = -1)
    {
        return level->spawn_activable(AssetRef_s<ActivableData>(String("objects/switch")), position, spawnTimer, -1);
    }

    std::shared_ptr<ActivableData> data;
};

// Each row puts a new switch into one state, applies one event and checks the resulting state
// together with the animation playing. The two can differ: without "destroyingFromActivation" the
// state keeps that name but plays "destroying".
TEST_F(Activables, TheStateMachine)
{
    enum class Event { activate, animationEnds, timerEnds, destroy, spawnEnds };
    struct Row {
        S from;
        Event event;
        std::vector<std::string> leftOut;
        bool destroyOnActivation;
        S to;
        const char* animation;
    };
    // Rows that end where they began matter as much as the others: they show activations being
    // ignored while spawning, already on or being destroyed, and a second destroy not restarting
    // the first.
    const std::vector<Row> rows = {
        {S::spawning, Event::spawnEnds, {}, false, S::idle, "idle"},
        {S::spawning, Event::activate, {}, false, S::spawning, "spawning"},
        {S::idle, Event::activate, {}, false, S::activate, "activate"},
        {S::idle, Event::activate, {"activate"}, false, S::activated, "activated"},
        {S::idle, Event::activate, {}, true, S::destroyingFromActivation, "destroyingFromActivation"},
        {S::idle, Event::activate, {"destroyingFromActivation"}, true, S::destroyingFromActivation, "destroying"},
        {S::deactivate, Event::activate, {}, false, S::activate, "activate"},
        {S::activate, Event::animationEnds, {}, false, S::activated, "activated"},
        {S::activated, Event::activate, {}, false, S::activated, "activated"},
        {S::activated, Event::timerEnds, {}, false, S::deactivate, "deactivate"},
        {S::activated, Event::timerEnds, {"deactivate"}, false, S::idle, "idle"},
        {S::deactivate, Event::animationEnds, {}, false, S::idle, "idle"},
        {S::activated, Event::destroy, {}, false, S::destroying, "destroying"},
        {S::destroyingFromActivation, Event::destroy, {}, false, S::destroyingFromActivation, "destroyingFromActivation"},
        {S::destroying, Event::activate, {}, false, S::destroying, "destroying"},
    };
    // Indexed by the numeric value of the state, so the names must stay in the order of StateEnum.
    const char* names[] = {"spawning", "idle", "activate", "activated", "deactivate", "destroying", "destroyingFromActivation"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        put_animations(row.leftOut);
        data->destroyOnActivation = row.destroyOnActivation;
        // No timer by default, so a switch that comes on stays on through the remaining updates of
        // its row.
        data->deactivateTimerDuration = -1;
        // A timer of 1 runs out in the single update that spawnEnds gives it.
        auto a = spawn(place, row.from == S::spawning ? 1 : -1);
        if (row.from != S::spawning) {
            a->state = row.from;
            // Only the two resting states loop. The others have to reach the end of their
            // animation, or the machine would never move on.
            const bool loops = row.from == S::idle || row.from == S::activated;
            a->play_if_present(String(names[static_cast<int>(row.from)]), loops);
        }
        switch (row.event) {
        case Event::activate: a->on_activate(nullptr); break;
        case Event::animationEnds:
            // Six updates are more than the four frames of an animation, which leaves room for the
            // change of state after the last one.
            for (int32_t f = 0; f < 6; ++f) a->update();
            break;
        case Event::timerEnds:
            // With 1 left, a single update runs the timer out; the check at the end of the row
            // wants it back at -1, meaning no timer, and not at 0.
            a->deactivateTimer = 1;
            a->update();
            break;
        case Event::destroy: a->destroy(); break;
        case Event::spawnEnds: a->update(); break;
        }
        EXPECT_EQ(a->state, row.to) << "row " << i;
        EXPECT_EQ(a->sprite->AnimationName(), String(row.animation)) << "row " << i;
        if (row.event == Event::timerEnds) {
            EXPECT_EQ(a->deactivateTimer, -1) << "row " << i;
        }
    }
}

TEST_F(Activables, ADestroyedOneLeavesWhenItsAnimationEndsOrAtOnceWithoutOne)
{
    auto animated = spawn();
    animated->destroy();
    // This sprite has no "destroying" animation, so there is nothing to wait for when the object
    // is destroyed.
    put_sprite("sprites/bare", {{"idle", 4}});
    auto bareData = std::make_shared<ActivableData>();
    bareData->sprite.set_Path("sprites/bare");
    put("objects/bare", bareData);
    auto bare = level->spawn_activable(AssetRef_s<ActivableData>(String("objects/bare")), place, -1, -1);
    bare->destroy();
    // The first pass already removes the bare object, while the animated one has played one of its
    // four frames.
    level->update_physical_objects_and_remove_destroyed();
    EXPECT_EQ(level->physicalObjectList.Count(), 1);
    // Three more passes make four in all, the length of "destroying".
    for (int32_t f = 0; f < 3; ++f) level->update_physical_objects_and_remove_destroyed();
    EXPECT_EQ(level->physicalObjectList.Count(), 0);
}

TEST_F(Activables, APlateIsPressedByThoseStandingOnItAndLetsGoItsTimeAfter)
{
    // Without "activate" the plate goes straight to activated, so no frames of an animation enter
    // the timer's count.
    put_animations({"activate"});
    data->activationType = ActivationTypeEnum::pressurePlate;
    data->deactivateTimerDuration = 5;
    auto plate = spawn();  // box (3, 2)-(5, 4) on the ground
    // The jumper belongs to a player but is at height 1; the enemy is on the ground but belongs to
    // no player. Each fails one of the two conditions for pressing the plate.
    auto jumper = add_character(at(4, 3), 0, Fix::One);
    auto enemy = add_character(at(4, 3), -1);
    for (int32_t f = 0; f < 3; ++f) plate->update();
    EXPECT_EQ(plate->state, S::idle);  // in the air, or no player's

    auto walker = add_character(at(4, 3), 1);
    for (int32_t f = 0; f < 3; ++f) plate->update();
    EXPECT_EQ(plate->state, S::activated);
    EXPECT_EQ(plate->deactivateTimer, 4);  // restarted, then counted once
    // At x = 8 the walker is off the box, which ends at x = 5, so nothing restarts the timer from
    // here on.
    walker->init_position(game::level_position_to_world_position(at(8, 3), Fix()));
    // The timer goes from 4 to 3, 2 and 1, and the plate stays on; the next update brings it to 0
    // and switches the plate off.
    for (int32_t f = 0; f < 3; ++f) plate->update();
    EXPECT_EQ(plate->state, S::activated);
    plate->update();
    EXPECT_EQ(plate->state, S::deactivate);  // 4 = D - 1 frames after the last frame stood on
}

TEST_F(Activables, AHitSwitchAnswersPlayersOnlyAndOnlyWhileOff)
{
    put_animations({"activate"});
    data->activationType = ActivationTypeEnum::hit;
    data->deactivateTimerDuration = 10;
    auto target = spawn();
    auto player = add_character(at(2, 3), 0);
    auto enemy = add_character(at(2, 3), -1);
    const CharacterData::Hit hit;
    EXPECT_FALSE(target->can_be_hit_by(enemy.get(), hit, 1));
    ASSERT_TRUE(target->can_be_hit_by(player.get(), hit, 0));
    EXPECT_NE(target->get_HurtBox(), FixBoundingBox3d_s::invalidInfinite);

    const auto shared = std::make_shared<CharacterData::Hit>();
    target->receive_hit(player.get(), shared, Vec3());
    EXPECT_EQ(target->state, S::activated);
    // Two updates bring the timer from 10 down to 8, so a restart by the second hit would show.
    target->update();
    target->update();
    target->receive_hit(player.get(), shared, Vec3());
    EXPECT_EQ(target->deactivateTimer, 8);  // a hit while on restarts nothing
    target->on_activate(player.get());
    EXPECT_EQ(target->deactivateTimer, 10);  // a button press does
    // Being hit takes nothing from the switch: its life is still zero, and it goes on working.
    EXPECT_EQ(target->life, Fix());

    // Changes the data under the living object. It stops being a target at once: its hurt box
    // becomes the invalid one, and the pickup button takes over.
    data->activationType = ActivationTypeEnum::pressPickupButton;
    EXPECT_EQ(target->get_HurtBox(), FixBoundingBox3d_s::invalidInfinite);
    EXPECT_TRUE(target->ActivateWithPickupButton());
}

TEST_F(Activables, ASpawnerIndexOutsideTheLevelNamesNoSpawner)
{
    auto a = spawn();  // the stage's level has no activable spawner
    for (int32_t id : {-1, 1, 1000}) {
        a->spawnerId = id;  // as a dump or a copy may carry it
        EXPECT_EQ(a->Spawner(), nullptr) << id;
    }
    // Activated while still carrying index 1000, to show that an activation gets by without a
    // spawner.
    a->on_activate(nullptr);
    EXPECT_EQ(a->state, S::activate);
}

TEST_F(Activables, OneOfAKindDestroysTheOthers)
{
    data->destroyActivablesWithTheSameDataOnActivation = true;
    auto first = spawn();
    auto second = spawn();
    auto third = spawn();
    // The one being used is spared and switches on as usual, while the objects before and after it
    // in the list are both destroyed.
    second->on_activate(nullptr);
    EXPECT_EQ(first->state, S::destroying);
    EXPECT_EQ(second->state, S::activate);
    EXPECT_EQ(third->state, S::destroying);

    // One already on ends destroying itself.
    auto again = spawn();
    again->state = S::activated;
    // Without the flag an activation of an object already on changes nothing, as the table shows;
    // with it, the object destroys itself.
    again->on_activate(nullptr);
    EXPECT_EQ(again->state, S::destroying);
}

}  // namespace

namespace {

// Plays the whole path from a pressed button, through the character's state, to the lever. A plate
// at the same place comes first in the level's list, so a search that stops at the nearest or
// first activable would pick the wrong one.
TEST_F(Activables, APlayerStandingInFrontOfALeverSwitchesItOnWithThePickupButton)
{
    put_animations({"activate"});
    // A copy, so that turning it into a plate leaves the lever's own data alone.
    auto plateData = std::make_shared<ActivableData>(*data);
    plateData->activationType = ActivationTypeEnum::pressurePlate;
    put("objects/plate", plateData);
    auto plate = level->spawn_activable(AssetRef_s<ActivableData>(String("objects/plate")), place, -1, -1);
    auto lever = spawn();  // box (3, 2)-(5, 4) on the ground, after the plate in the level's list
    // Updates both with nobody near, to show that the lever does not come on by itself.
    for (int32_t f = 0; f < 3; ++f) {
        lever->update();
        plate->update();
    }
    ASSERT_EQ(lever->state, S::idle);

    // Whether the press was used up (a player's controller forgets it).
    const auto press = [](const std::shared_ptr<Character>& c) {
        c->controller->pickup = true;
        // Null for a controller that is not a player's; such a character still makes its press,
        // but the result is then false.
        auto* player = dynamic_cast<PlayerCharacterController*>(c->controller.get());
        // Zero stands for a press made just now. If Update uses the press up, the value is no
        // longer zero, and that is what the return value reports.
        if (player) player->timeSinceLastPressedPickup = 0;
        // Update takes no argument, so the character being updated is named through this global
        // first.
        game::character = c;
        c->state->Update();
        return player && player->timeSinceLastPressedPickup != 0;
    };
    auto enemy = spawn_fighter(-1, at(4, 3));
    press(enemy);
    EXPECT_EQ(lever->state, S::idle) << "only players use level objects";
    // At x = 9 the player is outside the lever's box, and the press is left unused for something
    // else.
    auto away = spawn_fighter(0, at(9, 3));
    EXPECT_FALSE(press(away));
    EXPECT_EQ(lever->state, S::idle);
    auto player = spawn_fighter(1, at(4, 3));
    EXPECT_TRUE(press(player)) << "the press is used up";
    EXPECT_EQ(lever->state, S::activated);
    // The plate reacts to being stood on during its own update, which has not run since the player
    // came, and the button does nothing to it.
    EXPECT_EQ(plate->state, S::idle) << "a plate is no lever";
}

}  // namespace
