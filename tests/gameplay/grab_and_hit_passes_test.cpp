// The level-wide grab and hit passes: the hold on a grabber's dummy (wall
// push-back, never below the ground, facing), the held list's cleaning, the
// throw hit, the round-robin line of sight and the quake on what lies on
// the ground.
#include "gameplay/characters/character.h"
#include "gameplay/com_from_feedbacks.h"
#include "gameplay/level_links.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "support/one_layer_sprite.h"
#include "support/running_level.h"

#include <vector>

namespace {

// Points at a vector local to the throw test, because the link's lambda captures nothing. TearDown
// takes the links out and nulls this, so nothing writes to the dead vector.
std::vector<TrainingMoveEnum>* trainingMoves = nullptr;

class GrabAndHitPasses : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // Move 0 has two hits and move 1 has none. Any higher id names no move, which the hold
        // test uses to switch the hold off.
        auto move = std::make_shared<CharacterData::Move>();
        move->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{std::make_shared<CharacterData::Hit>(),
                                                                    std::make_shared<CharacterData::Hit>()};
        definition->moveArray = Array<std::shared_ptr<CharacterData::Move>>{move, std::make_shared<CharacterData::Move>()};
        put("characters/wrestler", definition);

        auto sprite = one_layer_sprite("sprites/wrestler", 1);
        AnimatedSpriteData::GrabDummy_s dummy;
        // One unit ahead of the grabber and half a unit down, as -0x8000 is -0.5 in 16.16 fixed
        // point. With the grabber at height 0 the dummy lies under the ground.
        dummy.offset = FixVec2(Fix::from_int(1), Fix(-0x8000));  // below the ground
        sprite->animationArray[0]->runtimeFrameArray[0].grabDummyArray = Array<AnimatedSpriteData::GrabDummy_s>{dummy};
        put("sprites/wrestler", sprite);

        grabber = add_object<Character>(FixVec3(Fix::from_int(2), Fix(), Fix()));
        grabber->dataRef.set_Path("characters/wrestler");
        grabber->sprite->dataRef.set_Path("sprites/wrestler");
        grabber->sprite->animationId = 0;
        grabber->currentMoveId = 0;
        held = add_object<Character>(FixVec3(Fix::from_int(5), Fix::from_int(1), Fix()));
        // The hold counts a uid as held only while its character is in a held state such as this
        // one. A walking character is dropped from the list.
        held->state = std::make_shared<StandHit>();
        grabber->grabbedCharacterUidList.Add(held->uid);
    }
    void TearDown() override
    {
        level_links::install(LevelLinks{});
        trainingMoves = nullptr;
        RunningLevel::TearDown();
    }

    std::shared_ptr<CharacterData> definition = std::make_shared<CharacterData>();
    std::shared_ptr<Character> grabber;
    std::shared_ptr<Character> held;
};

TEST_F(GrabAndHitPasses, TheHeldCharacterSitsOnTheDummyNeverBelowTheGroundFacingItsGrabber)
{
    level->characters_move_according_to_grab_constraints();
    // The x is 2 + 1 = 3, the height of -0.5 is raised to 0, and the depth is set 0.04 off the
    // grabber's, which is -2621 raw.
    EXPECT_EQ(held->Position(), FixVec3(Fix::from_int(3), Fix(), Fix(-2621)));
    EXPECT_TRUE(held->sprite->flipX) << "towards the grabber";
    // Facing left mirrors the dummy, so the held character goes to 2 - 1 = 1 and turns the other
    // way.
    grabber->sprite->flipX = true;
    level->characters_move_according_to_grab_constraints();
    EXPECT_EQ(held->X(), Fix::from_int(1));
    EXPECT_FALSE(held->sprite->flipX);
    grabber->currentMoveId = 7;  // no such move: no hold
    held->set_Position(FixVec3(Fix::from_int(9), Fix(), Fix()));
    level->characters_move_according_to_grab_constraints();
    EXPECT_EQ(held->X(), Fix::from_int(9));
}

TEST_F(GrabAndHitPasses, AWallStopsTheHeldCharacterAndTheGrabberStepsBackHalfTheWay)
{
    struct Case {
        const char* what;
        FixVec2 normal;
        Fix grabberX, grabberZ;
    };
    // The size of the normal's x tells a wall from an edge: 6555 raw, just over 0.1, pushes the
    // grabber back, while 6554 does not. The sign does not matter, as -1 and 6555 give the same
    // result.
    for (const Case& c : {Case{"a wall", FixVec2(Fix::from_int(-1), Fix()), Fix::from_int(3), Fix(1310)},
                          Case{"a slanted wall", FixVec2(Fix(6555), Fix(65207)), Fix::from_int(3), Fix(1310)},
                          Case{"a horizontal edge", FixVec2(Fix(6554), Fix(65208)), Fix::from_int(2), Fix()}}) {
        // The pass moves both characters, so both positions and the contact list are put back
        // before each case.
        grabber->set_Position(FixVec3(Fix::from_int(2), Fix(), Fix()));
        held->set_Position(FixVec3(Fix::from_int(5), Fix(), Fix()));
        held->lastFrameCollisionList.Clear();
        ContactPoint_s contact;
        contact.normal = c.normal;
        held->lastFrameCollisionList.Add(contact);
        level->characters_move_according_to_grab_constraints();
        // Wanted: (5 - 1, 0 - 0.04); half-way from (2, 0).
        EXPECT_EQ(grabber->X(), c.grabberX) << c.what;
        // The hold puts the held character at (+1, -0.04) from its grabber. To leave it at (5, 0)
        // the grabber would stand at (4, +0.04); half the way there from (2, 0) is (3, 0.02), and
        // 0.02 is 1310 raw.
        EXPECT_EQ(grabber->Z(), c.grabberZ) << c.what;
        EXPECT_EQ(held->X(), grabber->X() + Fix::from_int(1)) << c.what;
    }
}

TEST_F(GrabAndHitPasses, HeldUidsThatNameNoHeldCharacterAreDropped)
{
    auto walking = add_object<Character>();
    walking->state = std::make_shared<StandWalk>();
    grabber->grabbedCharacterUidList.Add(4242);  // removed or replaced
    grabber->grabbedCharacterUidList.Add(walking->uid);
    grabber->grabbedCharacterUidList.Add(held->uid);
    level->characters_move_according_to_grab_constraints();
    // SetUp already listed the held character once. The cleaning removes the unknown uid and the
    // walker, but it keeps the order and does not merge duplicates.
    EXPECT_EQ(grabber->grabbedCharacterUidList.Count(), 2);
    EXPECT_EQ(grabber->grabbedCharacterUidList[0], held->uid);
    EXPECT_EQ(grabber->grabbedCharacterUidList[1], held->uid);
}

TEST_F(GrabAndHitPasses, AThrowHitGoesToTheFirstHeldCharacterUnlessTheMoveHasNoHits)
{
    std::vector<TrainingMoveEnum> moves;
    trainingMoves = &moves;
    LevelLinks links;
    links.report_training_event = [](LevelState&, const TrainingEvent_s& event) {
        if (event.moveName == nullptr) trainingMoves->push_back(event.move);
    };
    level_links::install(links);
    // The later counts are taken relative to this one, so the test does not depend on what the
    // list holds at the start.
    const int32_t alreadyHit = grabber->hitObjectUidList.Count();

    grabber->_throwHitId = 5;  // past the two hits: the last one
    level->characters_update_hits();
    EXPECT_EQ(moves, (std::vector<TrainingMoveEnum>{TrainingMoveEnum::grabThrow}));
    ASSERT_EQ(grabber->hitObjectUidList.Count(), alreadyHit + 1);
    EXPECT_EQ(grabber->hitObjectUidList[alreadyHit], held->uid);

    grabber->currentMoveId = 1;  // a move without hits throws nothing
    level->characters_update_hits();
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(grabber->hitObjectUidList.Count(), alreadyHit + 1);
}

TEST_F(GrabAndHitPasses, OneAiCharacterALineOfSightPerFrameInListOrder)
{
    // Removes the two characters of SetUp, so that list indices and the loop counter agree.
    level->characterList.Clear();
    std::vector<int32_t> aiIndices;
    for (int32_t i = 0; i < 6; ++i) {
        auto character = add_object<Character>();
        if (i == 1 || i == 3) character->playerId = i;
        else if (i == 5) character->controller = nullptr;  // no AI controller: skipped, the round still moves on
        else character->controller = std::make_shared<AiCharacterController>();
    }
    std::vector<int32_t> next;
    for (int32_t frame = 0; frame < 6; ++frame) {
        level->check_one_character_line_of_sight_to_target();
        next.push_back(state->characterIndexToCheckLineOfSightToTarget);
    }
    // Index 0 is checked and leaves 1. Player 1 is passed over, 2 is checked and leaves 3;
    // likewise 4 leaves 5. Index 5 uses up a frame although it has no controller, then the round
    // wraps to 0.
    EXPECT_EQ(next, (std::vector<int32_t>{1, 3, 5, 0, 1, 3}));
    // An index of 40 is brought down to 5, the last in the list, and the round then wraps to 0.
    // The index can be stale when the list has shrunk.
    state->characterIndexToCheckLineOfSightToTarget = 40;  // past the list: the last
    level->check_one_character_line_of_sight_to_target();
    EXPECT_EQ(state->characterIndexToCheckLineOfSightToTarget, 0);
}

// Keeps the last amount it was given, so an object the quake passes by still reads zero.
class QuakeRecorder : public PhysicalObjectBase {
public:
    Fix felt;
    void play_quake(Fix amount) override { felt = amount; }
};

TEST_F(GrabAndHitPasses, AQuakeShakesOnlyWhatLiesOnTheGround)
{
    auto grounded = add_object<QuakeRecorder>();
    auto flying = add_object<QuakeRecorder>(FixVec3(Fix(), Fix::from_int(1), Fix()));
    // Has no check of its own; it puts an object of another type in the path of the same pass.
    add_object<DestroyableObjectInstance>();
    // The quake is sent as if from within a frame's update. The flag is global, so it is lowered
    // again before the checks.
    game::isUpdating = true;
    com_from_feedbacks::play_quake(Fix::from_int(2), false);
    game::isUpdating = false;
    EXPECT_EQ(grounded->felt, Fix::from_int(2));
    EXPECT_EQ(flying->felt, Fix());
}

}  // namespace
