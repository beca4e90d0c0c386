// The character state machine: the factory of the nineteen kinds, the order
// of a change, exact kind comparisons, the current move and the per-thread
// hit context; then the character's queries and services that states, AI
// and scripts use.
#include "gameplay/characters/character.h"
#include "schema/character_data.h"
#include "support/running_level.h"

#include <set>
#include <thread>

namespace {

using K = CharacterStateKind;
using Message = CharacterState::ChangeStateMessageEnum;

// Notes what the change did while it ended this state.
class EndingState : public StandWalk {
public:
    K endedToward = K::none;
    Message endedWith = Message::none;
    bool stillCurrentWhenEnded = false;
    void EndState(K next, Message message) override
    {
        endedToward = next;
        endedWith = message;
        // Compares the character's stored state with this object while the change is still under
        // way. It is true only if the old state is ended before the new one is stored.
        stillCurrentWhenEnded = game::character->state.get() == this;
    }
};

// The fixture for all tests of this file: a running level with one character definition, "hero",
// and a sprite to go with it. The state functions take no character argument and act on
// game::character, so spawn also makes the new character the acting one. Tests install a state
// either directly in character->state, which runs no begin or end step, or through ChangeState,
// which runs the whole sequence.
class CharacterStateMachine : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // A sprite without hurt box of its own: the default main hurt box, half width 1.0.
        auto sprite = std::make_shared<AnimatedSpriteData>();
        // The animation array exists but is empty. No animation offers a hurt box, so the sizes
        // come from the default one.
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(0);
        sprite->on_root_asset_modified("Sprites/hero");
        put("Sprites/hero", sprite);
        data = std::make_shared<CharacterData>();
        data->spriteDataRef.set_Path("Sprites/hero");
        put("Characters/hero", data);
    }
    // The id -1 makes a character without a player, which gets an AI controller. When a test
    // spawns twice, the second character is the acting one.
    std::shared_ptr<Character> spawn(int32_t playerId = -1, FixVec3 at = {})
    {
        auto character = Character::spawn(AssetRef_s<CharacterData>(String("Characters/hero")), playerId, at, -1, 0,
                                          Fix::from_int(-1), nullptr);
        game::character = character;
        return character;
    }
    std::shared_ptr<CharacterData> data;
};

TEST_F(CharacterStateMachine, TheFactoryMakesEachKindExactlyAndFreshEveryTime)
{
    std::set<const CharacterState*> made;
    // Kinds are numbered from 0 without gaps, so counting up to CharacterStateKindCount visits
    // each one. K::none lies outside that range and yields no object.
    for (int32_t k = 0; k < CharacterStateKindCount; ++k) {
        const auto kind = static_cast<K>(k);
        const auto state = CharacterState::create(kind);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->kind(), kind);
        made.insert(state.get());
    }
    EXPECT_EQ(CharacterState::create(K::none), nullptr);
    // A standing hit is a GroundHitState by class, never by kind.
    EXPECT_NE(CharacterState::create(K::StandHit)->kind(), K::GroundHitState);
}

TEST_F(CharacterStateMachine, AChangeEndsTheOldObjectThenStoresAndBeginsAFreshOne)
{
    const auto character = spawn();
    auto old = std::make_shared<EndingState>();
    // Stored directly, so that the change under test is the first thing that ends this state.
    character->state = old;
    const auto fresh = old->ChangeState(K::StandMove, Message::sameMove);
    EXPECT_EQ(old->endedToward, K::StandMove);
    EXPECT_EQ(old->endedWith, Message::sameMove);
    EXPECT_TRUE(old->stillCurrentWhenEnded);
    EXPECT_EQ(character->state, fresh);
    EXPECT_EQ(character->StateKind(), K::StandMove);
    // The same kind again: yet another object.
    const auto again = fresh->ChangeState(K::StandMove);
    EXPECT_NE(again, fresh);
    EXPECT_EQ(character->state, again);
}

TEST_F(CharacterStateMachine, TheCurrentMoveIsAnIndexIntoTheDefinitionsMoves)
{
    auto jab = std::make_shared<CharacterData::Move>();
    auto kick = std::make_shared<CharacterData::Move>();
    // The order gives the indexes: jab is 0 and kick is 1.
    data->moveArray = Array<std::shared_ptr<CharacterData::Move>>{jab, kick};
    data->on_root_asset_modified("Characters/hero");
    const auto character = spawn();
    // The setter takes a move object and stores its index in the acting character, while the
    // getter turns the index back into the object. No move is stored as -1.
    CharacterState::set_CurrentMoveData(kick);
    EXPECT_EQ(character->currentMoveId, 1);
    EXPECT_EQ(CharacterState::get_CurrentMoveData(), kick);
    CharacterState::set_CurrentMoveData(nullptr);
    EXPECT_EQ(character->currentMoveId, -1);
    EXPECT_EQ(CharacterState::get_CurrentMoveData(), nullptr);
    // Only indexes 0 and 1 exist here. An index past the end reads as no move instead of reaching
    // outside the array.
    character->currentMoveId = 9;  // from a game dump
    EXPECT_EQ(CharacterState::get_CurrentMoveData(), nullptr);
}

TEST_F(CharacterStateMachine, TheHitContextIsPerThread)
{
    // Values are set on this thread first, so a context shared between threads would be visible to
    // the second one.
    CharacterState::contextHitData = std::make_shared<CharacterData::Hit>();
    CharacterState::contextDirection = 1;
    bool otherSeesNone = false;
    std::thread other([&] {
        otherSeesNone = CharacterState::contextHitData == nullptr && CharacterState::contextDirection == 0 &&
                        CharacterState::tempAnimList.Count() == 0;
    });
    // Joining before the flag is read guarantees that the other thread has finished writing it.
    other.join();
    EXPECT_TRUE(otherSeesNone);
    // The context is static and outlives the test, so it is emptied for whatever runs next on this
    // thread.
    CharacterState::contextHitData = nullptr;
    CharacterState::contextDirection = 0;
}

// The comparison respects case and needs no further letters after "Walk". A default-constructed
// String is accepted and gives false.
TEST_F(CharacterStateMachine, WalkAnimationsAreThoseWhoseNameBeginsWithWalk)
{
    EXPECT_TRUE(CharacterState::is_walk_animation("WalkBack"));
    EXPECT_TRUE(CharacterState::is_walk_animation("Walk"));
    EXPECT_FALSE(CharacterState::is_walk_animation("walk"));
    EXPECT_FALSE(CharacterState::is_walk_animation(String()));
}

TEST_F(CharacterStateMachine, FloorLyingAndDepthLimitPredicatesAreExact)
{
    const auto character = spawn();
    // Fix counts in steps of 1/65536, so 7 raw units are about 0.0001. Even that height is off the
    // floor, for there is no tolerance.
    character->sprite->position.y = Fix(7);  // 0.0001
    EXPECT_FALSE(character->IsOnFloor());
    // Three conditions must hold for lying down: the state kind, height zero and vertical speed
    // zero. The steps below put them right one at a time, and the answer turns true only with the
    // last.
    character->state = CharacterState::create(K::OnGround);
    EXPECT_FALSE(character->IsLyingDownOrStandingUp());
    character->sprite->position.y = Fix();
    // One raw unit of speed, the smallest there is, is enough to count as still in the air
    // although the height is zero.
    character->speed.y = Fix(1);
    EXPECT_FALSE(character->IsLyingDownOrStandingUp());
    EXPECT_TRUE(character->IsKOInAir());
    character->speed.y = Fix();
    EXPECT_TRUE(character->IsLyingDownOrStandingUp());

    // The sign of the argument names the side in question. At z = 2 the argument 1 is met and -1
    // isn't; at z = -2 the argument -1 is met. The half, 0x8000 raw, gives false even though 2
    // lies beyond it.
    character->sprite->position.z = Fix::from_int(2);
    EXPECT_TRUE(character->IsAtZLimit(Fix::from_int(1)));
    EXPECT_FALSE(character->IsAtZLimit(Fix(0x8000)));
    EXPECT_FALSE(character->IsAtZLimit(Fix::from_int(-1)));
    character->sprite->position.z = Fix::from_int(-2);
    EXPECT_TRUE(character->IsAtZLimit(Fix::from_int(-1)));
}

TEST_F(CharacterStateMachine, ScriptControlIsTakenOnlyFromStandWalk)
{
    const auto character = spawn();
    // A grabbed uid is planted so that the successful take below can be seen to clear the list.
    character->grabbedCharacterUidList.Add(7);
    character->state = CharacterState::create(K::StandMove);
    EXPECT_FALSE(character->try_script_control());
    EXPECT_FALSE(character->isScriptControlled);
    character->state = CharacterState::create(K::StandWalk);
    EXPECT_TRUE(character->try_script_control());
    EXPECT_EQ(character->grabbedCharacterUidList.Count(), 0);
    // Taking control again while already holding it succeeds too, so a caller needn't check the
    // flag first.
    EXPECT_TRUE(character->try_script_control());
    character->release_script_control();
    EXPECT_FALSE(character->isScriptControlled);
}

TEST_F(CharacterStateMachine, OpponentsStandingInEachOtherArePushedApartAtMostAFifthOfATenth)
{
    const auto pusher = spawn();
    // 0x4000 raw is 0.25, so the two stand 1.75 closer than the 2.0 they need.
    const auto other = spawn(-1, FixVec3(Fix(0x4000), Fix(), Fix()));
    pusher->teamId = 1;
    other->teamId = 2;
    // Half widths 1.0 each: 2.0 apart is needed.
    pusher->push_opponents_on_ground();
    // One call moves the opponent 3277 raw units, about 0.05, away from the pusher, not the whole
    // 1.75. Overlaps are therefore resolved over many steps.
    EXPECT_EQ(other->X(), Fix(0x4000 + 3277));
    other->teamId = 1;  // same team: nobody is pushed
    pusher->push_opponents_on_ground();
    // The position is still that of the first push, so the second call moved nothing.
    EXPECT_EQ(other->X(), Fix(0x4000 + 3277));
}

TEST_F(CharacterStateMachine, RespawnDropsFromHeightFourWithoutAirControl)
{
    const auto character = spawn(0);
    // A speed in all three directions, so that the zero speed afterwards proves the respawn
    // cleared each of them.
    character->speed = FixVec3(Fix::from_int(1), Fix::from_int(1), Fix::from_int(1));
    // The respawn changes state, and state code works on game::character. Starting from null shows
    // that do_respawn sets the acting character itself and restores the previous value afterwards.
    game::character = nullptr;
    character->do_respawn();
    EXPECT_EQ(character->Y(), Fix::from_int(4));
    EXPECT_EQ(character->speed, FixVec3());
    EXPECT_EQ(character->StateKind(), K::Jump);
    EXPECT_EQ(character->canNotGrabTimer, 60);
    EXPECT_EQ(character->canNotMoveInJumpTimer, 9999);
    EXPECT_EQ(game::character, nullptr);  // the acting character is given back
}

TEST_F(CharacterStateMachine, JumpSpeedTowardATargetIsZeroStraightBelowOrWithoutAnEnd)
{
    const auto character = spawn();
    character->sprite->position.y = Fix::from_int(2);
    // The target is the spot where the character stands, so there is no horizontal distance to
    // cover.
    EXPECT_EQ(character->get_speed_to_jump_to_target(FixVec2(), Fix::from_int(1), Fix::from_int(1)), FixVec2());
    // With a gravity of one raw unit, a speed of 100 takes 100 x 65536 frames just to reach its
    // peak. The calculation gives up and returns zero.
    root->gameplay->gravity = Fix(1);  // a tiny gravity from data: the arc would last for ages
    EXPECT_EQ(character->get_speed_to_jump_to_target(FixVec2(Fix::from_int(3), Fix()), Fix::from_int(100),
                                                     Fix::from_int(1)),
              FixVec2());
    root->gameplay->gravity = Fix::from_int(1);
    // From height 2 with no vertical speed: frames 2 -> 2 -> 1 -> -1, so three.
    character->sprite->position.y = Fix::from_int(2);
    // In each frame the height changes by the speed and then the speed drops by the gravity of 1:
    // 2 + 0 = 2, 2 - 1 = 1, 1 - 2 = -1. A distance of 3 over 3 frames gives a speed of 1.
    EXPECT_EQ(character->get_speed_to_jump_to_target(FixVec2(Fix::from_int(3), Fix()), Fix(), Fix::from_int(5)),
              FixVec2(Fix::from_int(1), Fix()));
}

TEST_F(CharacterStateMachine, StanceWalkSpeedBeatsPhaseWhichBeatsTheDefinition)
{
    data->walkSpeed = FixVec2(Fix::from_int(1), Fix::from_int(1));
    // The three sources use different x speeds, 1 in the definition, 3 in the stance and 2 in the
    // phase, so the result tells which one was used.
    data->stanceArray = Array<CharacterData::Stance_s>{CharacterData::Stance_s{0, {Fix::from_int(3), Fix()}, {}, {}}};
    data->phaseArray = Array<CharacterData::Phase_s>{CharacterData::Phase_s{{}, {Fix::from_int(2), Fix()}, 0, {}}};
    const auto character = spawn();
    EXPECT_EQ(character->WalkSpeedWithBuffsPhaseStance(), data->walkSpeed);
    // The cast is unchecked and relies on the default spawn having given an AI controller. Phase 1
    // selects the sole entry of phaseArray, so phases count from 1 and 0 means none.
    static_cast<AiCharacterController&>(*character->controller).phase = 1;
    EXPECT_EQ(character->WalkSpeedWithBuffsPhaseStance().x, Fix::from_int(2));
    // The phase stays at 1, so this shows the stance winning over it. Stance 1 likewise selects
    // the sole entry of stanceArray.
    character->stanceId = 1;
    EXPECT_EQ(character->WalkSpeedWithBuffsPhaseStance().x, Fix::from_int(3));
}

TEST_F(CharacterStateMachine, MoveTypesOfTheCurrentMove)
{
    auto charged = std::make_shared<CharacterData::Move>();
    charged->startCondition = MoveConditionEnum::holdAndReleaseX;
    // A blitz and a special differ from a charged attack by their start condition, and the blitz
    // also needs its command. Each move sets just the members that place it in one category.
    auto blitz = std::make_shared<CharacterData::Move>();
    blitz->startCondition = MoveConditionEnum::pressX;
    blitz->command = MoveCommandEnum::ForwardForward;
    auto special = std::make_shared<CharacterData::Move>();
    special->startCondition = MoveConditionEnum::pressY;
    auto star = std::make_shared<CharacterData::Move>();
    star->startCondition = MoveConditionEnum::starMove;
    data->moveArray = Array<std::shared_ptr<CharacterData::Move>>{charged, blitz, special, star};
    data->on_root_asset_modified("Characters/hero");
    const auto character = spawn();
    const MoveTypeEnum types[] = {MoveTypeEnum::all, MoveTypeEnum::chargedAttack, MoveTypeEnum::blitz,
                                  MoveTypeEnum::allSpecial, MoveTypeEnum::weapons, MoveTypeEnum::starMove};
    // Rows: no move, then each move; columns: the types above.
    const bool expected[5][6] = {{true, false, false, false, false, false},
                                 {true, true, false, false, false, false},
                                 {true, false, true, false, false, false},
                                 {true, false, false, true, false, false},
                                 {true, false, false, false, false, true}};
    for (int32_t row = 0; row < 5; ++row) {
        // Row 0 becomes -1, no move, and rows 1 to 4 become the indexes 0 to 3 of moveArray.
        character->currentMoveId = row - 1;
        for (int32_t column = 0; column < 6; ++column) {
            SCOPED_TRACE(testing::Message() << "move " << row - 1 << " type " << column);
            EXPECT_EQ(character->is_current_move_of_type(types[column], false), expected[row][column]);
        }
    }
}

TEST_F(CharacterStateMachine, SeparatingDistanceTakesTheFacingEdges)
{
    const auto a = spawn();
    const auto b = spawn(-1, FixVec3(Fix::from_int(5), Fix(), Fix()));
    // The right edge of a is at 0 + 1 and the left edge of b at 5 - 1, so the gap is 4 - 1 = 3.
    EXPECT_EQ(a->get_separating_distance(*b), Fix::from_int(3));  // half widths 1.0 each
    b->sprite->position.x = Fix(0);  // less than one raw unit ahead: edges taken the other way
    // With both at 0 the far edges are used, the left one of a at -1 and the right one of b at 1.
    // The result is 2, not the -2 that the facing edges would give for the overlap.
    EXPECT_EQ(a->get_separating_distance(*b), Fix::from_int(2));
}

// The hurt box sizes keep what the definition's sprite resolved to, and
// follow a sprite put again under its path, the definition pointing at
// another sprite and the character taking another definition.
TEST_F(CharacterStateMachine, HurtBoxSizesFollowTheDefinitionsSprite)
{
    // Builds a sprite whose single animation carries a hurt box that replaces the default one. The
    // box runs from -halfWidth to halfWidth, so the size expected later is exactly the number
    // passed in.
    const auto sprite_with_hurt_box = [](float halfWidth, float height) {
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->name = String("Stand");
        AnimatedSpriteData::Box_s box;
        box.type = CollisionBoxEnum::hurtOverride;
        box.box = BoundingBox2d_s(-halfWidth, 0.0f, halfWidth, height);
        animation->boxArray = Array<AnimatedSpriteData::Box_s>(1);
        animation->boxArray[0] = box;
        auto sprite = std::make_shared<AnimatedSpriteData>();
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(1);
        sprite->animationArray[0] = animation;
        sprite->on_root_asset_modified("Sprites/any");
        return sprite;
    };
    const auto c = spawn();
    // This first query matters: it makes the character resolve and keep its sizes, so that the
    // later steps test whether kept values are renewed.
    EXPECT_EQ(c->MainHurtBoxHalfWidth(), Fix::from_int(1));  // the default main hurt box
    EXPECT_EQ(c->MainHurtBoxHeight(), Fix::from_int(4));

    // Same path, new sprite object. The reference hasn't changed, so comparing paths alone
    // wouldn't notice the difference.
    put("Sprites/hero", sprite_with_hurt_box(2.0f, 6.0f));
    EXPECT_EQ(c->MainHurtBoxHalfWidth(), Fix::from_int(2));
    EXPECT_EQ(c->MainHurtBoxHeight(), Fix::from_int(6));

    put("Sprites/big", sprite_with_hurt_box(3.0f, 9.0f));
    // The definition is changed in place and not put again, so its sprite reference has to be
    // looked at on each query.
    data->spriteDataRef.set_Path("Sprites/big");
    EXPECT_EQ(c->MainHurtBoxHalfWidth(), Fix::from_int(3));
    EXPECT_EQ(c->MainHurtBoxHeight(), Fix::from_int(9));

    put("Characters/other", std::make_shared<CharacterData>());
    c->dataRef.set_Path("Characters/other");
    EXPECT_EQ(c->MainHurtBoxHalfWidth(), Fix());  // a definition without a sprite: no hurt box
    EXPECT_EQ(c->MainHurtBoxHeight(), Fix());
}

}  // namespace
