// The player controller's decoding of input scripts: buttons held at
// creation, the first frames, jump cancels, double-tap dashes, the charged
// attack, the held-up jump cancel and the fury modifier.
#include "gameplay/characters/character.h"
#include "schema/character_data.h"
#include "support/running_level.h"

#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;

// Stick angles are single bytes; right and up lie 64 apart, a quarter of the 256 steps in a turn.
constexpr uint8_t right = 128;
constexpr uint8_t up = 192;

// Only the given button bits are set, so the stick does not count as pushed unless the caller adds
// its bits.
Inputs press(uint8_t buttons, uint8_t angle = 0) { return Inputs{angle, buttons}; }
Inputs stick(uint8_t angle) { return Inputs{angle, Inputs::stickPushedBit | Inputs::stickButtBit}; }

class PlayerController : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        // Quiet mode is set through a static call and outlives the state object, so TearDown has
        // to switch it off again for later tests.
        GameState::setup_quiet_mode(true);
        state->playerStateArray = Array<PlayerState_s>(1);
        // Starts past the opening frames of a game, during which intents are kept cleared; the
        // test of those frames sets this back to 0.
        state->framesElapsed = 10;
        player = add_object<Character>();
        // Ties the character to slot 0, the slot whose inputs frame() fills in.
        player->playerId = 0;
        controller = std::make_shared<PlayerCharacterController>();
        controller->init();
        player->controller = controller;
    }
    void TearDown() override
    {
        GameState::setup_quiet_mode(false);
        RunningLevel::TearDown();
    }
    // Steps one frame with the first player's record.
    void frame(Inputs inputs) { state->advance_one_frame({inputs, {}, {}, {}}, true); }
    void frames(Inputs inputs, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) frame(inputs);
    }

    std::shared_ptr<Character> player;
    std::shared_ptr<PlayerCharacterController> controller;
};

TEST_F(PlayerController, AButtonHeldAtCreationActsOnlyAfterReleaseAndPress)
{
    // The button is down from the controller's first frame, so there is no press to see, however
    // long it is held. The idle frame that follows makes the next press a new one.
    frames(press(Inputs::attackXBit), 3);
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::None);
    frame(Inputs{});
    frame(press(Inputs::attackXBit));
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::pressX);
}

TEST_F(PlayerController, TheFirstFramesOfAGameKeepIntentsCleared)
{
    state->framesElapsed = 0;
    frame(Inputs{});
    frame(press(Inputs::attackXBit, right));
    EXPECT_EQ(state->framesElapsed, 2);
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::None);
    EXPECT_EQ(controller->WalkFactor, Fix());
    // The release is needed because the cleared press still counts as held; the press on the
    // fourth frame is then a new one and gets through.
    frame(Inputs{});
    frame(press(Inputs::attackXBit));
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::pressX);
}

TEST_F(PlayerController, JumpingTwiceWithinFourteenFramesCancelsForTwoFrames)
{
    struct Case {
        int32_t apart;
        std::vector<bool> cancelAfterSecond;
    };
    for (const Case& c : {Case{14, {true, true, false}}, Case{15, {false, false, false}}}) {
        // Idle frames let the previous case's jump presses run out, so they cannot pair with this
        // case's first press.
        frames(Inputs{}, 20);
        frame(press(Inputs::jumpBit));
        // One frame fewer than the distance, as the second press takes a frame itself: for 14
        // there are 13 idle frames between the presses.
        frames(Inputs{}, c.apart - 1);
        std::vector<bool> seen;
        frame(press(Inputs::jumpBit));
        seen.push_back(controller->JumpCancel);
        frame(Inputs{});
        seen.push_back(controller->JumpCancel);
        frame(Inputs{});
        seen.push_back(controller->JumpCancel);
        EXPECT_EQ(seen, c.cancelAfterSecond) << c.apart;
    }
}

TEST_F(PlayerController, TappingRightTwiceBuffersADashForTwentyFrames)
{
    frame(stick(right));
    frames(Inputs{}, 5);
    frame(stick(right));
    // The frame of the second tap already carries the dash, so it counts as the first of the 20;
    // the loop then sees 19 more within its 25 frames.
    int32_t dashFrames = controller->Dash == FixVec2(Fix::from_int(1), Fix()) ? 1 : 0;
    for (int32_t i = 0; i < 25; ++i) {
        frame(Inputs{});
        if (controller->Dash == FixVec2(Fix::from_int(1), Fix())) ++dashFrames;
    }
    EXPECT_EQ(dashFrames, 20);

    // Lets the dash to the right expire before the upward taps. A double tap up arrives as an
    // attack condition, not through Dash.
    frames(Inputs{}, 30);
    frame(stick(up));
    frames(Inputs{}, 3);
    frame(stick(up));
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::depthDashUp);
}

TEST_F(PlayerController, ReleasingAfterTheChargeDurationGivesTheChargedAttack)
{
    for (const int32_t held : {59, 60}) {
        frames(Inputs{}, 20);
        frames(press(Inputs::attackXBit), held);
        // The press itself buffers an ordinary attack. Clearing the button and its timer by hand
        // leaves only what the release on the next frame produces.
        controller->AttackButton = MoveConditionEnum::None;
        controller->attackButtonBufferTimer = -1;
        frame(Inputs{});
        // One frame decides it: after 59 held frames the release gives no charged attack, after 60
        // it does.
        EXPECT_EQ(controller->AttackButton == MoveConditionEnum::holdAndReleaseX, held == 60) << held;
    }
}

TEST_F(PlayerController, TheAttackButtonIsNotCountedDuringAChargedAttack)
{
    auto data = std::make_shared<CharacterData>();
    data->moveArray = Array<std::shared_ptr<CharacterData::Move>>{std::make_shared<CharacterData::Move>()};
    data->moveArray[0]->startCondition = MoveConditionEnum::holdAndReleaseX;
    data->on_root_asset_modified("Characters/charger");
    put("Characters/charger", data);
    player->dataRef.set_Path("Characters/charger");
    // An idle frame first, so that the button is not taken as held since creation.
    frame(Inputs{});
    // Move 0 starts on holdAndReleaseX, which makes it a charged attack; the held counter stays at
    // 0 for as long as it is the current move.
    player->currentMoveId = 0;
    frames(press(Inputs::attackXBit), 5);
    EXPECT_EQ(controller->AttackButtonHeld[0], 0);
    // With no current move counting starts at once, although the button was never released in
    // between: five frames give 5.
    player->currentMoveId = -1;
    frames(press(Inputs::attackXBit), 5);
    EXPECT_EQ(controller->AttackButtonHeld[0], 5);
}

TEST_F(PlayerController, HoldingUpMoreThanTwentyFramesAsksForAJumpCancel)
{
    frames(stick(up), 20);
    EXPECT_FALSE(controller->AutoJumpCancel);
    // The 21st frame in a row turns the request on. The stick is held from the first frame, with
    // no release beforehand.
    frame(stick(up));
    EXPECT_TRUE(controller->AutoJumpCancel);
}

TEST_F(PlayerController, TheFuryModifierTurnsTheAttackIntoAFuryAttack)
{
    frame(Inputs{});
    // Set by hand in place of the input that would prepare it; the same press that otherwise gives
    // pressX now gives furyX.
    controller->PrepareFury = true;
    frame(press(Inputs::attackXBit));
    EXPECT_EQ(controller->AttackButton, MoveConditionEnum::furyX);
}

TEST_F(PlayerController, AnAiControllerOnlyStopsOnItsFirstFrame)
{
    auto enemy = add_object<Character>();
    auto ai = std::make_shared<AiCharacterController>();
    // Both intents are preset so that the first frame has something to clear; the frame also takes
    // down isFirstFrame.
    ai->WalkFactor = Fix::One;
    ai->AttackButton = MoveConditionEnum::pressX;
    enemy->controller = ai;
    frame(Inputs{});
    EXPECT_EQ(ai->WalkFactor, Fix());
    EXPECT_EQ(ai->AttackButton, MoveConditionEnum::None);
    EXPECT_FALSE(ai->isFirstFrame);
}

}  // namespace
