/*
 * Checks the fade between stages and the frame drawn around it: screen effects, session start,
 * survival and stage start overlays, pause blur and ripples. The first tests call
 * compute_stage_fade alone; it updates the state passed to it, so the calls within a test build on
 * each other. The others set scene facts or view fields, draw frames through the view fixture and
 * then read the view, the GUI trees and the recorded draw commands. Times given to a frame are
 * seconds, while level clocks and fade durations count frames, 60 to the second.
 */
#include "render/stage_fade.h"
#include "render/view_links.h"
#include "support/view_fixture.h"

#include "persistence/asset_cache.h"
#include "persistence/texture_proxy.h"
#include "platform/audio.h"
#include "render/com.h"
#include "sprites/graphics_affector.h"
#include "framework/graphics_host.h"

#include <gtest/gtest.h>

namespace {

// Follows one state through leaving a level, leaving one without fades, and arriving. The order
// matters, since the arriving call moves the cursor that the last check starts from.
TEST(StageFade, LeavingAndArrivingDirections)
{
    StageFadeInput input;
    input.levelExists = true;
    input.dt = 1.0f / 60.0f;
    StageFadeState state{1, 0, false};

    // While a level is being left, this cursor is itself the fade amount.
    input.nextLevelTransitionCursor = 0.4f;
    StageFade fade = compute_stage_fade(input, state);
    EXPECT_FLOAT_EQ(fade.amount, 0.4f);
    EXPECT_EQ(fade.direction, Vec2(1, 0));

    // A level without fades runs the fade-in logic when it is left.
    input.fadeDisabled = true;
    fade = compute_stage_fade(input, state);
    // The leave cursor of 0.4 is ignored now. The session's own cursor stands at 1, a finished
    // fade-in, which gives 0.
    EXPECT_FLOAT_EQ(fade.amount, 0);

    state.startOfSessionTransitionCursor = 0;
    // -1 means that no level is being left, so the session's cursor at 0 starts a fade-in.
    input.nextLevelTransitionCursor = -1;
    input.fadeDisabled = false;
    fade = compute_stage_fade(input, state);
    EXPECT_EQ(fade.direction, Vec2(-1, 0));
    // A dt of 1/60 second is one frame and moves the cursor by 1/34, so a fade-in of default
    // length takes 34 frames.
    EXPECT_NEAR(state.startOfSessionTransitionCursor, 1.0f / 34.0f, 1e-6);

    // Arriving turns the direction round: the default (1, 0) came back as (-1, 0), and this (0, 1)
    // comes back as (0, -1).
    input.fadeDirectionOverrideIn = Vec2(0, 1);
    EXPECT_EQ(compute_stage_fade(input, state).direction, Vec2(0, -1));
}

TEST(StageFade, PausedCursorHoldsAndAZeroDurationEndsAtOnce)
{
    StageFadeInput input;
    input.dt = 0.5f;
    input.paused = true;
    StageFadeState state{0.5f, 0, false};
    EXPECT_FLOAT_EQ(compute_stage_fade(input, state).amount, 0.5f);
    EXPECT_FLOAT_EQ(state.startOfSessionTransitionCursor, 0.5f);
    input.paused = false;
    // A duration of 0 must not be divided by. The cursor jumps to 1 within the call, and the
    // amount returned is already the one after the jump.
    input.transitionDurationFrames = 0;
    EXPECT_FLOAT_EQ(compute_stage_fade(input, state).amount, 0);
    EXPECT_FLOAT_EQ(state.startOfSessionTransitionCursor, 1);
}

TEST(StageFade, SurvivalWarmUpHoldsTheCursorAndBonusFadesEnd)
{
    StageFadeInput input;
    input.survival = true;
    input.survivalFirstLevelInLayer = true;
    input.waitDurationBeforeFirstEnemy = 270;
    input.waitDurationBeforeFirstEnemyFirstLevelInLayer = 470;
    input.dt = 1.0f;
    // The cursor starts halfway so that a wrong advance would show. One second adds 60 frames to
    // the extra timer, still below the 200 by which the two waits above differ.
    StageFadeState state{0.5f, 0, false};
    compute_stage_fade(input, state);
    EXPECT_FLOAT_EQ(state.startOfSessionTransitionCursor, 0.5f);
    EXPECT_FLOAT_EQ(state.warmUpExtraTimer, 60);

    StageFadeInput bonus;
    bonus.gotoBonusTransitionCursor = 0.3f;
    // The same state goes into both calls: the first sets fadeToBonus while the bonus cursor runs,
    // the second clears it once the cursor is back at -1.
    StageFadeState bonusState{1, 0, false};
    EXPECT_FLOAT_EQ(compute_stage_fade(bonus, bonusState).amount, 0.3f);
    EXPECT_TRUE(bonusState.fadeToBonus);
    bonus.gotoBonusTransitionCursor = -1;
    compute_stage_fade(bonus, bonusState);
    EXPECT_FALSE(bonusState.fadeToBonus);
}

// The sign of x decides before y is looked at, so (2, 5) sounds like a purely horizontal fade.
// With x at 0 the plain whoosh is used, except for the zero vector, which goes with positive x.
TEST(Whooshes, ByFadeDirection)
{
    EXPECT_STREQ(GameDrawer::whoosh_event(Vec2()), "transition_whoosh_R_to_L");
    EXPECT_STREQ(GameDrawer::whoosh_event(Vec2(0, 1)), "transition_whoosh");
    EXPECT_STREQ(GameDrawer::whoosh_event(Vec2(-1, 0)), "transition_whoosh_L_to_R");
    EXPECT_STREQ(GameDrawer::whoosh_event(Vec2(2, 5)), "transition_whoosh_R_to_L");
}

// Starts with the session's fade-in finished, so frames are drawn without it. A test that needs
// the fade sets the cursor back itself.
struct TransitionFixture : ViewFixture {
    TransitionFixture() { view->startOfSessionTransitionCursor = 1; }

    // Puts an effect straight into the view's list, its data inline and its timer at the full
    // duration. A negative duration makes it a looping effect.
    void play(float duration, float zoom = 1)
    {
        auto data = std::make_shared<FullScreenEffectData>();
        data->duration = duration;
        view->effectList.add({AssetRefOrInline_s<FullScreenEffectData>(data), duration, zoom});
    }
};

// An effect goes in the frame that begins with its timer at 0, not in the one that brings it
// there, so 0.5 seconds in steps of 0.25 is drawn for three frames.
TEST_F(TransitionFixture, ScreenEffectsEndOnceTheirTimerRanOut)
{
    play(0.5f);
    draw_frame(0.25f);  // begins at 0.5
    draw_frame(0.25f);  // begins at 0.25
    EXPECT_EQ(view->effectList.Count(), 1);
    draw_frame(0.25f);  // begins at 0: ends with this frame
    EXPECT_EQ(view->effectList.Count(), 0);
}

TEST_F(TransitionFixture, LoopingEffectsResetPastADayAndStopOnRequest)
{
    play(-1);
    // Half a second past 86400, the seconds of a day. The frame resets the timer to 0 and then
    // takes off its 0.25, giving -0.25 instead of -86400.75.
    view->effectList.Array()[0].timer = -86400.5f;
    draw_frame(0.25f);
    EXPECT_FLOAT_EQ(view->effectList.Array()[0].timer, -0.25f);
    play(2);
    // Removes the looping effect only. The timed one moves up to index 0 with its timer untouched.
    view->stop_looping_effects();
    ASSERT_EQ(view->effectList.Count(), 1);
    EXPECT_FLOAT_EQ(view->effectList.Array()[0].timer, 2);
}

TEST_F(TransitionFixture, SessionStartResetsTheViewAndAnnouncesTheStage)
{
    // A leftover effect, and below a buffered command, give the session start something to clear.
    play(3);
    scene.gameFacts.playerCount = 2;
    scene.gameFacts.framesElapsed = 120;
    scene.sceneDecor = std::make_shared<DecorData>();
    view->validate_command(MoveConditionEnum{}, MoveCommandEnum::TapForward, 1, RawButtonEnum::none, true);
    view->on_session_start(true, scene);
    EXPECT_EQ(view->effectList.Count(), 0);
    EXPECT_EQ(view->_guiEventList.Count(), 2);
    EXPECT_EQ(view->_guiEventList.Array()[1].eventType, UiEventTypeEnum::newStage);
    EXPECT_EQ(view->_guiEventList.Array()[1].amount, 100);
    // 120 frames elapsed at 60 a second.
    EXPECT_FLOAT_EQ(view->levelStartTime, 2);
    EXPECT_FLOAT_EQ(view->startOfSessionTransitionCursor, 0);
    EXPECT_EQ(view->commandBuffer[0].command, MoveCommandEnum::none);
    EXPECT_EQ(scene.decorInitializations, 1);
}

TEST_F(TransitionFixture, SurvivalLevelZeroNotFirstInItsLayerWarmsUp)
{
    scene.gameFacts.survivalLevelId = 0;
    scene.gameFacts.survivalLevelFirstInLayer = false;
    scene.gameFacts.framesElapsed = 60;  // one second into the level
    draw_frame();
    // The reference is used again after the second frame, so that frame has to update the same
    // tree and not build a new one.
    RecordingGuiTree& warning = *gui->tree("gui/survival_warning");
    EXPECT_TRUE(warning.node("WARM_UP_0")->visible);
    EXPECT_TRUE(warning.node("WARM_UP_1")->visible);
    EXPECT_FALSE(warning.node("SIM_LEVEL")->visible);

    // Any other level id than 0 was not warming up here: with 3 the same tree switches from the
    // warm-up nodes to the level number.
    scene.gameFacts.survivalLevelId = 3;
    draw_frame();
    EXPECT_FALSE(warning.node("WARM_UP_0")->visible);
    EXPECT_TRUE(warning.node("SIM_LEVEL")->visible);
    EXPECT_EQ(warning.node("SIM_LEVEL")->text.view_or_empty(), "*SURVIVAL_LEVEL_W_NUMBER");
}

TEST_F(TransitionFixture, StageStartOverlayRunsOnItsClock)
{
    scene.levelData = std::make_shared<LevelData>();
    scene.levelData->stageStartAnimationTime = 1.0f;
    gui->cutsceneSeconds = 2.0f;
    scene.gameFacts.framesElapsed = 90;
    draw_frame();
    RecordingGuiTree* overlay = gui->tree("gui/stage_start");
    ASSERT_NE(overlay, nullptr);
    // 90 frames are 1.5 seconds; the animation starts at 1.0, so it stands at 0.5 of its 2
    // seconds. The time is set from the level's clock, which is why the overlay must not run its
    // own timing.
    EXPECT_FLOAT_EQ(overlay->node("")->cutsceneTime, 0.5f);
    EXPECT_FALSE(overlay->node("")->selfHandleTiming);
    EXPECT_FLOAT_EQ(overlay->lastScale, 1.0f);
}

}  // namespace

namespace {

// Reports an open pause menu that wants the blur. Both answers are needed for the blur passes to
// be drawn.
struct BlurLinks : ViewLinks {
    bool pause_stack_empty() const override { return false; }
    bool pause_blur_wanted() const override { return true; }
};

TEST_F(TransitionFixture, PauseBlurGoesThroughBothBlurTargetsWithoutHud)
{
    install_view_links(std::make_unique<BlurLinks>());
    draw_frame();
    EXPECT_EQ(view->blurRenderTargetA->Width(), 160);
    EXPECT_EQ(view->blurRenderTargetA->Height(), 90);
    EXPECT_EQ(post->CurrentTechnique().index(), 4);
    // Lists the target of each recorded draw in order. The pointers are only compared, while the
    // view still owns the targets.
    std::vector<const fna::RenderTarget2D*> drawnInto;
    for (const fna::RecordedCommand& command : commands())
        if (command.kind == fna::RecordedCommand::Kind::draw) drawnInto.push_back(command.state.renderTarget);
    // Stops here on a shorter list, as size() - 3 is unsigned and would wrap round. The last three
    // draws are the blur: into A, into B, then back into the main target.
    ASSERT_GE(drawnInto.size(), 3u);
    EXPECT_EQ(drawnInto[drawnInto.size() - 3], view->blurRenderTargetA.get());
    EXPECT_EQ(drawnInto[drawnInto.size() - 2], view->blurRenderTargetB.get());
    EXPECT_EQ(drawnInto[drawnInto.size() - 1], view->mainRenderTarget.get());
    EXPECT_EQ(graphics::currentRenderTarget, view->mainRenderTarget);
    EXPECT_EQ(gui->tree("gui/hud"), nullptr);  // no HUD under the pause menu
}

TEST_F(TransitionFixture, SurvivalFadeInDrawsThePlayersOverTheBackground)
{
    TestDrawable& player = scene.make("player");
    TestDrawable& enemy = scene.make("enemy");
    // The entries differ only in their last flag, which is what sets the player apart for the
    // extra draw over the background.
    scene.characterList = {{&player, false, true}, {&enemy, false, false}};
    auto background = std::make_shared<TextureProxy>();
    background->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 4, 4, false, fna::SurfaceFormat::Color);
    const String path = root.globals->survivalBg.Path();
    // Registered by hand under the path the globals name, so the view finds the background without
    // a file.
    asset_cache::add_asset_object(path, type_of<TextureProxy>(), box(background));
    scene.gameFacts.survivalLevelId = 2;
    view->startOfSessionTransitionCursor = 0.5f;
    scene.gameFacts.nextLevelTransitionDuration = 60;
    draw_frame(0.1f);
    EXPECT_EQ(stageFade->CurrentTechnique().index(), 3);
    // 0.1 seconds are 6 of 60 frames, so the cursor goes from 0.5 to 0.6 and leaves 0.4 to fade;
    // 1.25 x 0.4 = 0.5 is below the cap of 1.
    EXPECT_FLOAT_EQ(stageFade->Parameters()["FadeAmount"]->GetValueSingle(), std::min(1.25f * 0.4f, 1.0f));
    const std::vector<std::string> drawn = scene.drawn();
    EXPECT_EQ(drawn.back(), "player/normal");  // over the survival background, after the scene
    EXPECT_FALSE(view->drawHud);  // 1.25 x 0.4 is not below 0.25
    EXPECT_EQ(graphics::currentRenderTarget, view->mainRenderTarget);  // survival: no stage fade target
    // The cache outlives the test, so the texture has to be taken out again. An ASSERT placed
    // above would return early and skip this.
    asset_cache::remove_asset_object(path, type_of<TextureProxy>());
}

}  // namespace

namespace {

// The box always spans x 2..4, z -1..1 and has its top at 3; only its bottom, the type and the
// speed vary between cases.
GraphicsAffector_s affector(GraphicsAffector_s::TypeEnum type, Fix bottom, Fix speedX)
{
    GraphicsAffector_s a;
    a.type = type;
    a.worldBox = FixBoundingBox3d_s(FixVec3(Fix::from_int(2), bottom, Fix::from_int(-1)), FixVec3(Fix::from_int(4), Fix::from_int(3), Fix::from_int(1)));
    a.speed = FixVec3(speedX, Fix(), Fix());
    return a;
}

// Of three affectors only the first may ask for water: the second is off the ground by the
// smallest step of Fix, and the third stands on it but has another type.
TEST_F(TransitionFixture, RipplesComeFromObjectsOnTheGround)
{
    com::affectorList().add(affector(GraphicsAffector_s::TypeEnum::objectMoving, Fix(0), Fix()));
    com::affectorList().add(affector(GraphicsAffector_s::TypeEnum::objectMoving, Fix(1), Fix()));  // 1/65536 up
    com::affectorList().add(affector(GraphicsAffector_s::TypeEnum::moveHit, Fix(0), Fix()));
    draw_frame(0.2f);  // past both ripple periods: an emission frame
    ASSERT_EQ(scene.waterQueries.size(), 1u);
    // x is the middle of 2..4.
    EXPECT_EQ(scene.waterQueries[0], FixVec2(Fix::from_int(3), Fix()));  // no speed: the box centre
    EXPECT_EQ(com::affectorList().Count(), 0);  // emptied after the frame
}

}  // namespace
