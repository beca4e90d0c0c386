// Motion and transform components: the wall-clock wiggle (and the
// frequencies that have no period), the spinner, the multi-select fan, the
// player-count slots, the order of mirror and four-player scale, and the
// offsets read from a value, a challenge star and the camera.
#include "gui_behaviour_fixture.h"

#include "gameplay/camera.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_context.h"
#include "gui/gui_motion_component_instances.h"
#include "gui/gui_program_links.h"
#include "gui/gui_sprite_instance.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/meta_game_global_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Ticks of the wall clock in one second, 100 nanoseconds each.
constexpr int64_t second = 10'000'000;

class GuiMotion : public GuiBehaviourFixture {
protected:
    // tweenedCursor is global and would otherwise carry its value into later tests.
    ~GuiMotion() override { gui_context::tweenedCursor = 0; }
};

TEST_F(GuiMotion, WiggleSwingsTwiceASecondInPhaseAcrossNodes)
{
    // Both nodes share one data object, and the phase comes from the clock alone, so they must
    // move together.
    auto wiggle = std::make_shared<GuiWiggleData>();
    wiggle->amplitude = Vec2(10, 0);
    wiggle->frequency = 2.0f;
    auto layout = container("root", {node("a", {wiggle}), node("b", {wiggle})});
    // At two swings a second a period is 5,000,000 ticks. An eighth of a second is a quarter
    // period, the peak of 10; three eighths is the trough; five eighths is one and a quarter
    // periods, the peak again.
    const struct {
        int64_t ticks;
        float x;
    } cases[] = {{0, 0.0f}, {second / 8, 10.0f}, {second / 4, 0.0f}, {second * 3 / 8, -10.0f}, {second * 5 / 8, 10.0f}};
    for (const auto& c : cases) {
        // 1000 seconds is a whole number of periods, so only `c.ticks` affects the phase.
        ticks = 1000 * second + c.ticks;
        update(layout);
        EXPECT_NEAR(instance("a")._posOffset.x, c.x, 1e-3f) << c.ticks;
        EXPECT_EQ(instance("a")._posOffset, instance("b")._posOffset);
    }
}

TEST_F(GuiMotion, AWiggleWithoutAPeriodOfATickAddsNothing)
{
    // Zero, negative and NaN frequencies give no usable period, infinity gives a period of zero,
    // and 2e7 gives half a tick, which is zero in whole ticks.
    for (float frequency : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 2e7f,
                            std::numeric_limits<float>::infinity()}) {
        auto wiggle = std::make_shared<GuiWiggleData>();
        wiggle->frequency = frequency;
        ticks = 12345;
        EXPECT_EQ(update(node("n", {wiggle}))._posOffset, Vec2()) << frequency;
    }
}

TEST_F(GuiMotion, SpinnerTurnsPerDrawAndSnapsBackAfterAFullTurn)
{
    auto spinner = std::make_shared<GuiSpinnerData>();
    spinner->origin = Vec2(5, 6);
    auto layout = node("n", {spinner});
    update(layout);
    draw();
    // One draw adds a sixtieth of a second at 0.5 radians a second; the update before it adds
    // nothing.
    EXPECT_FLOAT_EQ(tree->_rotation, 0.5f * 0.016666668f);
    EXPECT_EQ(tree->_origin, Vec2(5, 6));
    draw();
    EXPECT_FLOAT_EQ(tree->_rotation, 2 * (0.5f * 0.016666668f));
    // `this->` is needed because the new variable's name already hides the fixture's method in its
    // own initializer.
    auto& component = this->component<GuiSpinnerInstance>("n");
    // Just under a full turn of 6.28319: the next step of about 0.0083 passes it, and the rotation
    // becomes exactly 0 instead of keeping the remainder.
    component._rotation = 6.283f;
    draw();
    EXPECT_EQ(tree->_rotation, 0.0f);
}

TEST_F(GuiMotion, MultiSelectFansOutByTheLowerPlayersOnTheSameEntry)
{
    on_menu();
    auto data = std::make_shared<GuiSetOffsetWithMultiSelectData>();
    data->playerNum = 2;
    auto layout = node("n", {data});
    menu.selections[0] = menu.selections[1] = menu.selections[2] = 1;
    // Players 0 and 1 share player 2's entry, giving a target of 30. Each update covers 60 % of
    // what is left: 18, then 18 + 0.6 x 12 = 25.2.
    EXPECT_FLOAT_EQ(update(layout)._posOffset.x, 18.0f);
    EXPECT_FLOAT_EQ(update(layout)._posOffset.x, 25.2f);
    update_times(layout, 40);
    EXPECT_NEAR(tree->_posOffset.x, 30.0f, 1e-3f);
}

TEST_F(GuiMotion, PlayerCountSlots)
{
    on_menu();
    auto data = std::make_shared<GuiSetPositionWithPlayerCountData>();
    data->playerId = 2;
    auto layout = node("n", {data});
    // The component exists only once an update has built the tree. The reference stays good
    // because later updates use the same layout.
    auto& slots = [&]() -> GuiSetPositionWithPlayerCountInstance& {
        update(layout);
        return component<GuiSetPositionWithPlayerCountInstance>("n");
    }();
    // One player and a free controller: two slots, player 2 is off screen.
    online::assign_controller_to_new_local_player(0);
    const auto positions = [&] {
        std::vector<float> xs;
        for (int32_t player = 0; player < 4; ++player) xs.push_back(slots.position(player));
        return xs;
    };
    EXPECT_EQ(positions(), (std::vector<float>{-400, 400, 1300, 1300}));
    online::assign_controller_to_new_local_player(1);
    // One slot more than the players joined is laid out, up to four, so the third and fourth
    // player both give four slots.
    EXPECT_EQ(positions(), (std::vector<float>{-500, 0, 500, 1300}));
    online::assign_controller_to_new_local_player(2);
    EXPECT_EQ(positions(), (std::vector<float>{-595, -198, 199, 596}));
    online::assign_controller_to_new_local_player(3);
    EXPECT_EQ(positions(), (std::vector<float>{-595, -198, 199, 596}));
    // The demo's two-player configuration caps the slots.
    root->metaGameConfig->demoMode = true;
    guiProgramLinks.demoForcesTwoPlayers = [] { return true; };
    EXPECT_EQ(positions(), (std::vector<float>{-400, 400, 1300, 1300}));

    // The node slides 40 % of the way per update, from off screen.
    guiProgramLinks.demoForcesTwoPlayers = [] { return false; };
    // Four slots are back, so player 2's target is 199: 1300 - 0.4 x 1101 = 859.6.
    slots.currentPosition = 1300;
    EXPECT_FLOAT_EQ(update(layout)._posOffset.x, 1300.0f + (199.0f - 1300.0f) * 0.4f);
}

TEST_F(GuiMotion, FlipAndFourPlayerScaleInEitherOrder)
{
    // The four-player scale applies only while all four players are assigned.
    for (int32_t player = 0; player < 4; ++player) online::GlobalState()->playerArray[player].set_PlayableIndex(0);
    auto flip = std::make_shared<GuiFlipXData>();
    auto four = std::make_shared<GuiSetScaleIn4PData>();
    four->scale = 0.75f;
    // Components run in list order and each writes its value outright: the scale replaces the
    // mirror's -1, while in the other order the mirror sets x to -1, not -0.75.
    EXPECT_EQ(update(node("n", {flip, four}))._scale, Vec2(0.75f, 0.75f));
    EXPECT_EQ(update(node("n", {four, flip}))._scale, Vec2(-1.0f, 0.75f));
    // Fewer players: the scale keeps its last value.
    auto alone = node("n", {four});
    update(alone);
    // With three players the component writes nothing, so the same node keeps 0.75 and does not
    // return to 1.
    online::GlobalState()->playerArray[3].unassign();
    EXPECT_EQ(update(alone)._scale, Vec2(0.75f, 0.75f));
}

TEST_F(GuiMotion, OffsetsFromAValueAStarAndTheCamera)
{
    auto byValue = std::make_shared<GuiOffsetWithValueData>();
    byValue->value = GuiValueEnum::tweenedCursor;
    byValue->multiplier = Vec2(2, -3);
    gui_context::tweenedCursor = 5;
    EXPECT_EQ(update(node("n", {byValue}))._posOffset, Vec2(10, -15));

    auto star = std::make_shared<GuiXOffsetWithStarIdData>();
    star->starId = 2;
    star->maxBarSize = 400;
    EXPECT_EQ(update(node("n", {byValue, star}))._posOffset, Vec2(10, -15));  // no challenge: nothing
    run_challenge(std::make_shared<LevelObject::ChallengeDirector>());
    // The star replaces the x offset of 10 rather than adding to it, and leaves y alone.
    EXPECT_EQ(update(node("n", {byValue, star}))._posOffset, Vec2(300, -15));

    auto camera = std::make_shared<Camera>();
    camera->position = FixVec3(Vec3{0, 1.5f, 0});
    game::state->levelStateList[0]->cameraList.Add(camera);
    // A camera height of 1.5 becomes 150 pixels and replaces only y.
    EXPECT_EQ(update(node("n", {byValue, std::make_shared<GuiYOffsetToPlayfieldData>()}))._posOffset, Vec2(10, 150));
}

TEST_F(GuiMotion, RotatingAlphaOnlyOnSprites)
{
    auto data = std::make_shared<GuiSetSpriteRorateAlphaData>();
    data->roationSpeed = 6.0f;
    data->baseValue = 1.0f;
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("s");
    give(sprite, {data});
    auto& node = static_cast<GuiSpriteInstance&>(update(sprite));
    EXPECT_TRUE(node._rotatingAlpha);
    // The base value plus one step: 1 + 6 x 0.016666668 = 1.1.
    EXPECT_FLOAT_EQ(node._rotation, 6.0f * 0.016666668f + 1.0f);
    // `this->` reaches the fixture's method past the local `node`. On a node that is not a sprite
    // the component changes nothing.
    EXPECT_EQ(update(this->node("q", {data}))._rotation, 0.0f);
}

}  // namespace
