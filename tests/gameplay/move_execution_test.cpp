// Move execution: link windows and their conditions, hold and release
// links, fury presses, grab moves losing their victim, the six interrupt
// passes, the jump cancel, the move's own motion (controlled walk, approach,
// wall bounce) and links the data gets wrong.
#include "fighter_stage.h"

#include "core/utils_log.h"
#include "schema/graphics_config_data.h"

namespace {

// Each test sets up links or moves on A, plays one chosen frame through run_a_at and update, then
// looks at which move or state the character is left in. Base SetUp goes first because the helpers
// that add animations and moves work on what it builds.
class MoveExecution : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        // A, B and C last 20 frames each, so the frames the tests pick, up to 19, all lie inside
        // the animation.
        animations({{"Stand", 6}, {"Walk", 8}, {"A", 20}, {"B", 20}, {"C", 20}});
        a = add_move("A", C::pressX);
        // B and C carry no button of their own, so when one of them is playing, a link took the
        // character there and not a plain press.
        add_move("B", C::None);
        add_move("C", C::None);
        c = spawn();
    }

    // Starts A, then plays its frame `frame` (the frame step advances one first).
    void run_a_at(Fix frame)
    {
        // A fresh StandWalk state drops whatever the previous case ended in, such as B or a jump,
        // so loops can reuse one character. The frame is written last because start_move switches
        // to A's animation.
        c->state = CharacterState::create(K::StandWalk);
        c->state->start_move(a);
        c->sprite->frame = frame - Fix::from_int(1);
    }

    std::shared_ptr<Move> a;
    std::shared_ptr<Character> c;
};

TEST_F(MoveExecution, ALinkOpensInsideItsWindowAfterAHitUnlessTheMoveCountsAsHavingHit)
{
    // Both window ends are inclusive: with a hit, frames 5 and 12 open the link while 4 and 13 do
    // not. At frame 5 without a hit, mustHitBefore blocks it unless
    // alwaysConsiderThatTheMoveHasHit stands in for the hit.
    const auto link = add_link(a, "B", C::pressX, Fix::from_int(5), Fix::from_int(12));
    link->mustHitBefore = true;
    const struct {
        int32_t frame;
        bool hit;
        bool always;
        bool backward;
        const char* expected;
    } cases[] = {{4, true, false, false, "A"},  {5, true, false, false, "B"},  {5, false, false, false, "A"},
                 {5, false, true, false, "B"},  {12, true, false, false, "B"}, {13, true, false, false, "A"},
                 {16, true, false, true, "B"}};  // playing backward opens every window
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        a->alwaysConsiderThatTheMoveHasHit = k.always;
        run_a_at(Fix::from_int(k.frame));
        c->sprite->forward = !k.backward;
        // Backward play steps the frame down, so this overrides the value from run_a_at: 17
        // becomes 16 in the update, which is past the end of the window at 12, and the link still
        // opens.
        if (k.backward) c->sprite->frame = Fix::from_int(k.frame + 1);
        c->moveHasHit = k.hit;
        c->controller->AttackButton = C::pressX;
        update(c);
        EXPECT_EQ(move_of(*c), k.expected);
    }
}

TEST_F(MoveExecution, AFuryPressTakesThePlainLinkOfItsButtonWithoutTheCommand)
{
    // The stick is left alone, so HoldDown is not met. A plain pressX therefore stays in A, while
    // furyX matches the same pressX link and skips its command.
    add_link(a, "B", C::pressX)->command = M::HoldDown;
    for (const C button : {C::pressX, C::furyX}) {
        run_a_at(Fix::from_int(2));
        c->controller->AttackButton = button;
        update(c);
        EXPECT_EQ(move_of(*c), button == C::furyX ? "B" : "A");
    }
}

TEST_F(MoveExecution, HoldLinksWaitForTheHeldFramesAndReleaseLinksForTheRelease)
{
    const auto hold = add_link(a, "B", C::pressX);
    // Hold is a minimum count of held frames: 19 stays in A and 20 takes B. No press is set on the
    // controller, since the held counter alone decides.
    hold->Hold = 20;
    const auto release = add_link(a, "C", C::pressY);
    // The release link watches X although its own button is Y. A held count of 0 reads as released
    // and takes C; at 5 the button is still down and neither link fires.
    release->Release = C::pressX;
    const struct {
        int32_t held;
        const char* expected;
    } cases[] = {{5, "A"}, {19, "A"}, {20, "B"}, {0, "C"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.held);
        run_a_at(Fix::from_int(2));
        c->controller->AttackButtonHeld[0] = k.held;
        update(c);
        EXPECT_EQ(move_of(*c), k.expected);
    }
}

TEST_F(MoveExecution, OfTwoOpenLinksTheEarlierWinsEvenInAMoveThatCannotBeInterrupted)
{
    // C is first in the list but opens at frame 3. At frame 2 B is the one open link and wins; at
    // frame 3 both are open and list order gives C. cannotBeInterupted does not hold links back.
    add_link(a, "C", C::always, Fix::from_int(3));
    add_link(a, "B", C::always);
    a->cannotBeInterupted = true;
    run_a_at(Fix::from_int(2));
    update(c);
    EXPECT_EQ(move_of(*c), "B");
    run_a_at(Fix::from_int(3));
    update(c);
    EXPECT_EQ(move_of(*c), "C");
}

TEST_F(MoveExecution, AGrabLosingItsVictimEndsOnlyWithinItsFrameLimit)
{
    a->isGrab = true;
    // The limit is inclusive. With no victim held, frames 3 and 6 drop back to StandWalk, while at
    // frame 7 the move plays on.
    a->grabInterruptWhenNoTargetMaxFrame = 6;
    for (const int32_t frame : {3, 6, 7}) {
        SCOPED_TRACE(frame);
        run_a_at(Fix::from_int(frame));
        update(c);
        EXPECT_EQ(c->StateKind(), frame <= 6 ? K::StandWalk : K::StandMove);
    }
}

TEST_F(MoveExecution, TheInterruptPassesRunInTheirOrder)
{
    // All four moves share pressY, so stick, command and dash alone decide between them. Each row
    // but the last also satisfies a later pass, which makes the winner show the order and not just
    // a match.
    const auto interrupt = [&](const char* name, M command) {
        auto move = add_move(name, C::pressY, StanceEnum::stand, command);
        move->canBeLinkedAfterAnyHit = true;
    };
    interrupt("Neutral", M::none);
    interrupt("Down", M::HoldDown);
    interrupt("Rising", M::DiagonalUp);
    interrupt("Dash", M::ForwardForward);
    const struct {
        FixVec2 stick;
        M command;
        FixVec2 dash;
        const char* expected;
    } cases[] = {
        {FixVec2(Fix::from_int(1), Fix::from_int(1)), M::HoldDown, FixVec2(), "Rising"},  // diagonals first
        {FixVec2(Fix(), Fix::from_int(-1)), M::HoldDown, FixVec2(Fix::from_int(1), Fix()), "Down"},  // then commands
        {FixVec2(), M::none, FixVec2(Fix::from_int(1), Fix()), "Dash"},
        {FixVec2(), M::none, FixVec2(), "Neutral"},
        {FixVec2(Fix(), Fix::from_int(-1)), M::none, FixVec2(), "A"},  // a down move exists: no neutral one
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        // Every controller field the passes read is rewritten for each case after the restart, so
        // no stick, command or dash carries over from the row before.
        run_a_at(Fix::from_int(2));
        c->controller->AttackButton = C::pressY;
        c->controller->digitalStickDirection = k.stick;
        c->controller->Command = k.command;
        c->controller->Dash = k.dash;
        update(c);
        EXPECT_EQ(move_of(*c), k.expected);
    }
}

TEST_F(MoveExecution, AJumpCancelAfterAHitLeavesWithTheJumpsVerticalSpeed)
{
    root->gameplay->hitVerticalForceMultiplier = Fix::from_int(2);
    // InteruptStartFrame is the first frame that allows the cancel: the same hit and jump input
    // leaves the character in the move at 3 and in Jump at 4.
    a->InteruptStartFrame = Fix::from_int(4);
    for (const int32_t frame : {3, 4}) {
        run_a_at(Fix::from_int(frame));
        c->moveHasHit = c->moveHasHitNotBlocked = true;
        c->controller->Jump = true;
        c->controller->direction = Fix::from_int(1);
        update(c);
        EXPECT_EQ(c->StateKind(), frame == 4 ? K::Jump : K::StandMove);
    }
    // These checks read the result of the last round, so frame 4 must stay last in the loop. The
    // hit multiplier of 2 doubles the vertical speed; the horizontal speed keeps its plain value,
    // with the sign of direction 1.
    EXPECT_EQ(c->speed.y, data->jumpVerticalSpeed * Fix::from_int(2));
    EXPECT_EQ(c->speed.x, data->jumpHorizontalSpeed);
}

TEST_F(MoveExecution, AControlledWalkSetsTheAnimationSpeedFromTheWalkingSpeed)
{
    a->controlSpeed = FixVec2(Fix::from_int(1), Fix::from_int(1));
    data->stanceArray = Array<CharacterData::Stance_s>(1);
    // The multiplier is the mean of the two per-axis ratios of stance speed to own speed, kept
    // between 0.8 and 10. In the third row 0x100000 / 0x2000 is 128, so (128 + 1) / 2 = 64.5 is
    // cut to 10.
    const struct {
        FixVec2 ownSpeed;   // the definition's walking speed
        FixVec2 stanceSpeed;
        Fix expected;
    } cases[] = {
        {FixVec2(Fix(0x2000), Fix(0x2000)), FixVec2(Fix(0x1000), Fix(0x1000)), Fix(52429)},   // 0.5 rises to 0.8
        {FixVec2(Fix(0x2000), Fix(0x2000)), FixVec2(Fix(0x4000), Fix(0x2000)), Fix(0x18000)},  // (2 + 1) / 2
        {FixVec2(Fix(0x2000), Fix(0x2000)), FixVec2(Fix(0x100000), Fix(0x2000)), Fix::from_int(10)},
        {FixVec2(Fix(), Fix(0x2000)), FixVec2(Fix(0x4000), Fix(0x4000)), Fix(0x18000)},  // a zero speed counts 1.0
    };
    for (const auto& k : cases) {
        data->walkSpeed = k.ownSpeed;
        data->stanceArray[0].walkSpeed = k.stanceSpeed;
        run_a_at(Fix::from_int(2));
        // Stance ids count from 1, so id 1 reads stanceArray[0]. Both ids are set after the start
        // and put back to 0 below, so each start_move runs with matching ids of 0.
        c->stanceId = 1;
        a->stanceId = 1;
        c->controller->analogStickDirection = FixVec2(Fix::from_int(1), Fix());
        update(c);
        EXPECT_EQ(c->sprite->frameDurationMultiplier, k.expected);
        c->stanceId = 0;
        a->stanceId = 0;
    }
}

TEST_F(MoveExecution, AnApproachWithOneFrameLeftCoversTheWholeDistance)
{
    a->autoMoveType = CharacterMoveAutoMoveEnum::moveTowardLastTouchedEnemy;
    const auto enemy = spawn(-1, FixVec3(Fix::from_int(5), Fix(), Fix::from_int(-2)));
    // The move code finds the acting character through this global, so it has to point at c and
    // not at the enemy spawned last.
    game::character = c;
    run_a_at(Fix::from_int(19));  // 20 frames: one left after this one
    c->lastTouchEnemyLinkUid = enemy->uid;
    update(c);
    EXPECT_EQ(c->X(), Fix::from_int(5));
    // Raw 6554 is 0.1 in 16.16 fixed point: x lands exactly on the enemy, while z ends 0.1 beyond
    // its depth of -2.
    EXPECT_EQ(c->Z(), Fix::from_int(-2) - Fix(6554));
}

TEST_F(MoveExecution, ABouncingMoveReversesIntoAWallAheadAndSlidesAlongOne)
{
    a->bounceOnBackground = true;
    root->graphics->zxVisualRatio = 0.5f;
    ContactPoint_s wall;
    // The normal points back at a character facing right, so this wall is ahead. Speed along x
    // runs into it and flips sign; speed along depth is parallel to it and is kept.
    wall.normal = FixVec2(Fix::from_int(-1), Fix());
    const struct {
        FixVec2 speed;
        FixVec2 expected;
    } cases[] = {{FixVec2(Fix(0x3000), Fix()), FixVec2(Fix(-0x3000), Fix())},
                 {FixVec2(Fix(), Fix(0x2000)), FixVec2(Fix(), Fix(0x2000))}};
    for (const auto& k : cases) {
        run_a_at(Fix::from_int(2));
        c->lastFrameCollisionList.Clear();
        c->lastFrameCollisionList.Add(wall);
        c->set_LevelSpaceSpeed(k.speed);
        // UpdateMove is called directly, without a full update, so the bounce works on exactly the
        // contacts and speed written above.
        c->state->UpdateMove();
        EXPECT_EQ(c->LevelSpaceSpeed(), k.expected);
    }
    // A depth ratio of 0 or normals that cancel out give no wall to bounce on.
    for (const bool zeroRatio : {true, false}) {
        root->graphics->zxVisualRatio = zeroRatio ? 0.0f : 0.5f;
        run_a_at(Fix::from_int(2));
        c->lastFrameCollisionList.Clear();
        c->lastFrameCollisionList.Add(wall);
        if (!zeroRatio) {
            ContactPoint_s opposite;
            opposite.normal = FixVec2(Fix::from_int(1), Fix());
            c->lastFrameCollisionList.Add(opposite);
        }
        c->set_LevelSpaceSpeed(FixVec2(Fix(0x3000), Fix()));
        c->state->UpdateMove();
        EXPECT_EQ(c->LevelSpaceSpeed(), FixVec2(Fix(0x3000), Fix()));
    }
}

TEST_F(MoveExecution, AWallIsAContactAgainstTheFacingAndSteeperThanSeventyPercent)
{
    // The limit on |y| is strict and the same for both signs: raw 45874 is just under 0.7 and
    // counts as a wall, 45875 does not. An x of about -0.3 is already enough to count as ahead.
    const struct {
        Fix x;
        Fix y;
        bool wall;
    } cases[] = {{Fix::from_int(-1), Fix(), true},
                 {Fix::from_int(1), Fix(), false},      // behind
                 {Fix(-19660), Fix(45874), true},
                 {Fix(-19660), Fix(45875), false},      // |y| 0.7: too flat
                 {Fix(-19660), Fix(-45875), false}};
    for (const auto& k : cases) {
        List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
        ContactPoint_s contact;
        contact.normal = FixVec2(k.x, k.y);
        contacts.Add(contact);
        EXPECT_EQ(CharacterState::collision_list_is_wall(contacts, false), k.wall) << k.x.raw << " " << k.y.raw;
    }
}

TEST_F(MoveExecution, ALinkWithACommandLinksDoNotSupportIsReportedOnceAndNeverTaken)
{
    add_link(a, "B", C::pressX)->command = M::TapForward;
    // The value 99 is cast in to cover a command number that data could hold without a matching
    // case; TapForward covers a named command that links do not handle.
    add_link(a, "C", C::pressX)->command = static_cast<M>(99);
    // The log is shared, so the test compares counts instead of expecting it to be empty. Three
    // restarts meet both bad links, yet add two lines in total, one per link; a report on every
    // check would flood the log each frame.
    const int32_t before = utils::logLineList.snapshot().Count();
    for (int32_t i = 0; i < 3; ++i) {
        run_a_at(Fix::from_int(2));
        c->controller->AttackButton = C::pressX;
        EXPECT_NO_THROW(update(c));
        EXPECT_EQ(move_of(*c), "A");
    }
    EXPECT_EQ(utils::logLineList.snapshot().Count(), before + 2);
}

}  // namespace
