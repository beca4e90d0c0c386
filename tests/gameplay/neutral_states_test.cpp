// The neutral states: crouching and its turn, jumps (where "Jump" starts,
// the neutral jump's hurt box), dashes (the back dash's cost, invincibility
// and glide, dash moves), and standing and walking (forward and backward
// walks, the walk's speed and its last frames, runs, jumps out of a landing,
// the player's neutral jump).
#include "fighter_stage.h"

#include "core/utils_log.h"

namespace {

// Gives each test a fresh standing fighter and a set of animations whose lengths the expected
// frames are worked out from, such as 6 for "CrouchTurn" and 10 for "Jump". Changing a length here
// means working those numbers out again.
class NeutralStates : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        // "WalkBackward" is left out on purpose: the backward walk test first needs the fallback,
        // then adds the animation itself.
        animations({{"Stand", 6}, {"Walk", 8}, {"Crouch", 4}, {"Crouched", 4}, {"CrouchTurn", 6}, {"Jump", 10},
                    {"JumpStart", 3}, {"Land", 3}, {"Dash", 4}, {"BackDashBegin", 2}, {"BackDash", 4},
                    {"BackDashEnd", 2}, {"Run", 8}, {"Kick", 12}});
        c = spawn();
    }

    std::shared_ptr<Character> c;
};

TEST_F(NeutralStates, ACrouchTurnPlaysToItsEndAndRunsBackWhenTheStickReverses)
{
    // Crouch has to be held on the controller as well as entered as a state, since later updates
    // read the controller and would stand the fighter up again.
    c->controller->Crouch = true;
    c->state->ChangeState(K::Crouch);
    ASSERT_EQ(animation_of(*c), "Crouch");
    // The bound of 10 makes a crouch that never ends fail at the next assertion instead of hanging
    // the test.
    for (int32_t i = 0; i < 10 && animation_of(*c) == "Crouch"; ++i) update(c);
    ASSERT_EQ(animation_of(*c), "Crouched");
    c->controller->direction = Fix::from_int(-1);
    update(c);
    ASSERT_EQ(animation_of(*c), "CrouchTurn");
    // The facing flips as the turn starts, not when its animation ends.
    EXPECT_EQ(c->get_Direction(), Fix::from_int(-1));
    update(c);
    update(c);
    // The update that started the turn left it at frame 0, and the two since then moved it to 2.
    ASSERT_EQ(c->sprite->frame, Fix::from_int(2));
    c->controller->direction = Fix::from_int(1);  // reversed: the turn runs back
    update(c);
    EXPECT_EQ(animation_of(*c), "CrouchTurn");
    EXPECT_EQ(c->get_Direction(), Fix::from_int(1));
    EXPECT_EQ(c->sprite->frame, Fix::from_int(2));  // advanced to 3, then run back: 6 - 3 - 1
    c->controller->direction = Fix();
    c->controller->Crouch = false;  // let go: still crouched until the turn ends
    for (int32_t i = 0; i < 10 && animation_of(*c) == "CrouchTurn"; ++i) {
        EXPECT_EQ(c->StateKind(), K::Crouch);
        update(c);
    }
    EXPECT_EQ(animation_of(*c), "Crouched");  // the turn ended crouched
    // Standing up takes an update of its own after the turn has ended, since the released button
    // is acted on only once "Crouched" is playing.
    update(c);
    EXPECT_EQ(c->StateKind(), K::StandWalk);
}

TEST_F(NeutralStates, AJumpFromAnAirMoveFallsOnFromTheMiddleOfItsAnimation)
{
    c->state->ChangeState(K::Jump);
    EXPECT_EQ(animation_of(*c), "Jump");
    EXPECT_EQ(c->sprite->frame, Fix());
    add_move("Kick", C::pressX, StanceEnum::air);
    // Puts the fighter off the ground before the air move, so that the jump that follows is a
    // continued fall and not a take-off.
    c->sprite->position.y = Fix::from_int(2);
    c->state->start_move(data->get_move("Kick"));
    ASSERT_EQ(c->StateKind(), K::AirMove);
    c->state->ChangeState(K::Jump);
    EXPECT_EQ(animation_of(*c), "Jump");
    // Half of the ten frames of "Jump". The first change to Jump, made from standing, began at
    // frame 0.
    EXPECT_EQ(c->sprite->frame, Fix::from_int(5));
}

TEST_F(NeutralStates, ANeutralJumpShowsOnlyASliverOfItsHurtBoxWhileRising)
{
    c->controller->Jump = true;
    c->jumpCount = 1;
    update(c);
    ASSERT_EQ(c->StateKind(), K::Jump);
    // The cast is valid only because the assertion above has stopped the test for any other state.
    auto& jump = static_cast<Jump&>(*c->state);
    EXPECT_TRUE(jump.isNeutralJump);
    EXPECT_EQ(c->invincibleTimer, root->gameplay->neutralJumpInvincibilityDuration);
    // Called directly so that the box is measured for a chosen vertical speed: first the rising
    // speed of the take-off, then the falling one set below.
    jump.UpdateHitBox();
    // While rising, the box is moved up to where the top of the full box would be, and its height
    // shrinks to 655/65536, about 0.01.
    EXPECT_EQ(c->hurtBoxOffsetY, data->jumpHurtBoxMinY + data->jumpHurtBoxHeight);
    EXPECT_EQ(c->hurtBoxHeight, Fix(655));
    // A negative speed counts as falling, and the full hurt box comes back at once.
    c->speed.y = -Fix::from_int(1);
    jump.UpdateHitBox();
    EXPECT_EQ(c->hurtBoxOffsetY, data->jumpHurtBoxMinY);
    EXPECT_EQ(c->hurtBoxHeight, data->jumpHurtBoxHeight);
}

TEST_F(NeutralStates, ABackDashCostsStaminaGivesInvincibilityAndGlidesInTheDepthItChose)
{
    c->set_Stamina(Fix::from_int(100));
    c->controller->Dash = FixVec2(Fix::from_int(-1), Fix());  // facing right: backward
    c->controller->digitalStickDirection = FixVec2(Fix(), Fix::from_int(1));
    c->state->ChangeState(K::Dash);
    // The dash costs 34 of the 100 points, taken as the state is entered and before any update.
    EXPECT_EQ(c->stamina, Fix::from_int(66));
    EXPECT_EQ(c->invincibleTimer, 15);
    EXPECT_EQ(animation_of(*c), "BackDashBegin");
    // Letting go of the stick before the glide shows that the depth was fixed when the dash began:
    // the speed checked below still has its z part, about -0.06.
    c->controller->digitalStickDirection = FixVec2();
    while (animation_of(*c) == "BackDashBegin") update(c);
    EXPECT_EQ(animation_of(*c), "BackDash");
    EXPECT_EQ(c->speed, FixVec3(-data->BackDashSpeed, Fix(), -Fix(3932)));
    update(c);
    EXPECT_EQ(c->speed.x, -data->BackDashSpeed);  // no friction while gliding
}

TEST_F(NeutralStates, ADashMoveStartsInPlaceOfThePlainDashAndAMissingOneIsADataError)
{
    // Registered without a button, so only the dash can start it, by name.
    add_move("Rush", C::None);
    c->controller->Dash = FixVec2(Fix::from_int(1), Fix());
    data->forwardDashMoveName = "Rush";
    c->state->ChangeState(K::Dash);
    EXPECT_EQ(move_of(*c), "Rush");
    EXPECT_EQ(c->StateKind(), K::StandMove);

    data->forwardDashMoveName = "Nobody";
    c->controller->Dash = FixVec2(Fix::from_int(1), Fix());  // the start consumed it
    // Counting the log lines before and after pins the error down to exactly one line, without
    // depending on its wording.
    const int32_t before = utils::logLineList.snapshot().Count();
    // Assigned directly so that the second dash starts from plain standing and not from the "Rush"
    // move still in progress.
    c->state = CharacterState::create(K::StandWalk);
    c->state->ChangeState(K::Dash);
    // The unknown name costs nothing but the log line: the plain dash takes its place.
    EXPECT_EQ(animation_of(*c), "Dash");
    EXPECT_EQ(c->StateKind(), K::Dash);
    EXPECT_EQ(utils::logLineList.snapshot().Count(), before + 1);
}

TEST_F(NeutralStates, WalkingBackwardPlaysTheWalkInReverseWithoutItsOwnAnimation)
{
    c->controller->direction = Fix::from_int(1);
    c->controller->WalkFactor = Fix::from_int(1);
    c->controller->analogStickDirection = FixVec2(Fix::from_int(-1), Fix());  // pulled back, facing kept
    update(c);
    EXPECT_EQ(animation_of(*c), "Walk");
    // With no backward animation, "Walk" is played from its end towards its start; forward being
    // false is what says so.
    EXPECT_FALSE(c->sprite->forward);
    // Replaces the set in the middle of the walk. The next update picks up the new animation and
    // plays it forward, so the choice is made anew while walking and not just at its start.
    animations({{"Stand", 6}, {"Walk", 8}, {"WalkBackward", 8}});
    update(c);
    EXPECT_EQ(animation_of(*c), "WalkBackward");
    EXPECT_TRUE(c->sprite->forward);
}

TEST_F(NeutralStates, TheWalkRunsAtTheWalkFactorNeverBelowPointEightAndLastsThreeFramesMore)
{
    sprite->referenceWalkSpeed = Fix();  // measured against the definition's own speed
    // The factor is used as the animation's speed: 1 gives 1 and 2 gives 2, but 0x4000, a quarter,
    // is raised to 52429/65536, which is 0.8.
    const struct {
        Fix factor;
        Fix expected;
    } cases[] = {{Fix::from_int(1), Fix::from_int(1)}, {Fix::from_int(2), Fix::from_int(2)}, {Fix(0x4000), Fix(52429)}};
    for (const auto& k : cases) {
        c->controller->direction = Fix::from_int(1);
        c->controller->WalkFactor = k.factor;
        c->controller->analogStickDirection = FixVec2(Fix::from_int(1), Fix());
        update(c);
        EXPECT_EQ(c->sprite->frameDurationMultiplier, k.expected);
    }
    c->controller->direction = c->controller->WalkFactor = Fix();
    c->controller->analogStickDirection = FixVec2();
    // Three updates without any stick input still show the walk and the fourth shows "Stand",
    // which bridges a short gap in the input.
    for (int32_t frame = 1; frame <= 3; ++frame) {
        update(c);
        EXPECT_EQ(animation_of(*c), "Walk") << frame;
    }
    update(c);
    EXPECT_EQ(animation_of(*c), "Stand");
}

TEST_F(NeutralStates, ARunNeedsARunSpeedAndBuildsUpFromItsStartSpeed)
{
    // In 16.16 the start speed is 0.0625 and each step adds 0.015625, so the first running frame
    // has 0x1000 + 0x400 = 0x1400.
    root->gameplay->runStartSpeed = Fix(0x1000);
    root->gameplay->runAcceleration = Fix(0x400);
    c->controller->Dash = FixVec2(Fix::from_int(1), Fix());
    c->controller->digitalStickDirection = FixVec2(Fix::from_int(1), Fix());
    c->controller->analogStickDirection = FixVec2(Fix::from_int(1), Fix());
    c->controller->WalkFactor = Fix::from_int(1);
    c->controller->direction = Fix::from_int(1);
    update(c);
    // All the inputs for a run are present, but the fighter's data has no maximum run speed yet,
    // and that alone keeps it from running.
    EXPECT_NE(animation_of(*c), "Run");
    data->runMaxSpeed = Fix(0x2000);
    update(c);
    EXPECT_EQ(animation_of(*c), "Run");
    EXPECT_EQ(c->speed.x, Fix(0x1400));  // the start speed, then one step of acceleration
    // 45875/65536 is 0.7.
    EXPECT_EQ(c->sprite->frameDurationMultiplier, Fix(45875));
    // Diagonally up-forward the run goes along the normalised (1, 0.3).
    c->controller->analogStickDirection = FixVec2(Fix(46341), Fix(46341));
    // The stick gives equal parts, 46341/65536 or about 0.707 each, but the depth part is held to
    // 0.3 of the forward one before normalising. The method is static and takes no argument, so it
    // depends on shared state and not on c being passed in.
    EXPECT_EQ(StandWalk::get_RunDirection(), FixVec2(Fix::from_int(1), Fix(19660)).get_normalized());
}

TEST_F(NeutralStates, ANeutralJumpWaitsForTheLandingToEndAndADirectedOnePreparesAtOnce)
{
    for (const float direction : {0.0f, 1.0f}) {
        SCOPED_TRACE(direction);
        // Going from Jump to StandWalk is what makes a landing; a fighter that was already
        // standing would not play "Land".
        c->state = CharacterState::create(K::Jump);
        c->state->ChangeState(K::StandWalk);  // landed: "Land" plays
        ASSERT_EQ(animation_of(*c), "Land");
        c->controller->Jump = true;
        c->controller->JumpDirection = direction;
        update(c);
        if (direction == 0.0f) {
            // The neutral jump is kept waiting while "Land" plays, and the loop below then runs
            // until it starts.
            EXPECT_EQ(c->StateKind(), K::StandWalk);
            while (c->StateKind() == K::StandWalk) update(c);
            EXPECT_EQ(c->StateKind(), K::Jump);
        } else {
            EXPECT_EQ(animation_of(*c), "JumpStart");  // prepared: the take-off follows its end
        }
        // Released so that the next pass lands without a jump already being held.
        c->controller->Jump = false;
    }
}

}  // namespace
