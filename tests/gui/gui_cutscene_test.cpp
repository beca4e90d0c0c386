// GUI cut-scenes: key search and blending, the own clock and the game's,
// looping, pausing, and what stops a cut-scene.
#include "gameplay/game.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"

#include <gtest/gtest.h>

namespace {

using Keyframe = GuiCutsceneData::Keyframe;

// The time is in frames, 60 to the second. The ease type shapes the stretch from this key to the
// next one, not the stretch leading up to it.
std::shared_ptr<Keyframe::Offset> offset_key(int32_t time, Vec2 offset, CurveKeyTypeEnum ease)
{
    auto key = std::make_shared<Keyframe::Offset>();
    key->set_Time(time);
    key->set_positionOffset(offset);
    key->easeType = ease;
    return key;
}

class GuiCutscenes : public GuiDrawFixture {
protected:
    // With a game state present a cut-scene follows the game's timer instead of its own clock, so
    // one left behind would change the other tests.
    ~GuiCutscenes() override { game::state = nullptr; }

    // A cut-scene of `duration` frames driving the quad "target" with the given offset keys.
    void make(int32_t duration, std::vector<std::shared_ptr<Keyframe::Offset>> keys, const std::string& targetName = "target")
    {
        cutscene = std::make_shared<GuiCutsceneData>();
        cutscene->cutsceneGlobalDuration = duration;
        track = std::make_shared<GuiCutsceneData::CutsceneTrack>();
        track->targetGui = targetName;
        track->set_OffsetKeyframeArray(Array<std::shared_ptr<Keyframe::Offset>>::from(keys));
        cutscene->cutsceneTrackArray = {track};
        root = container("root", {quad("target", {0, 0}), container("holder", {cutscene})});
        root->localSize = {1920, 1080};
        // Dropping the old tree makes the next update build a new one from the new data. Until
        // then node() and target() have no tree to search, so run an update before calling them.
        tree = nullptr;
    }
    GuiCutsceneInstance& node() const { return *tree->find_instance_in_children<GuiCutsceneInstance>(); }
    GuiNodeInstance& target() const { return *tree->find_node_in_children("target"); }
    // `count` updates; the target's offset after the last.
    Vec2 run(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) update_root(root, tree);
        return target()._posOffset;
    }

    std::shared_ptr<GuiCutsceneData> cutscene;
    std::shared_ptr<GuiCutsceneData::CutsceneTrack> track;
    std::shared_ptr<GuiContainerData> root;
    std::shared_ptr<GuiNodeInstance> tree;
};

TEST_F(GuiCutscenes, KeysBlendWithTheEarlierKeysCurve)
{
    struct Case {
        CurveKeyTypeEnum ease;
        int32_t updates;  // update k shows time (k - 1) / 60
        float x;
    };
    // Update 31 shows 30/60 s, halfway between the keys, so linear gives 50 and hold still gives
    // 0. Hold keeps the first key's value through update 60 (59/60 s) and has taken the second's
    // by update 62 (61/60 s). Past the last key its value stays, as at update 100.
    const Case cases[] = {
        {CurveKeyTypeEnum::linear, 1, 0.0f},   {CurveKeyTypeEnum::linear, 31, 50.0f},
        {CurveKeyTypeEnum::linear, 62, 100.0f}, {CurveKeyTypeEnum::linear, 100, 100.0f},
        {CurveKeyTypeEnum::hold, 31, 0.0f},     {CurveKeyTypeEnum::hold, 60, 0.0f},
        {CurveKeyTypeEnum::hold, 62, 100.0f},
    };
    for (const Case& c : cases) {
        make(120, {offset_key(0, {0, 0}, c.ease), offset_key(60, {100, 0}, CurveKeyTypeEnum::linear)});
        const Vec2 at = run(c.updates);
        EXPECT_NEAR(at.x, c.x, 1e-3) << static_cast<int>(c.ease) << " after " << c.updates;
        EXPECT_EQ(at.y, 0.0f);
    }
}

TEST_F(GuiCutscenes, BeforeTheFirstKeyATrackWritesTheInitialValues)
{
    make(120, {offset_key(30, {40, 40}, CurveKeyTypeEnum::linear), offset_key(60, {100, 0}, CurveKeyTypeEnum::linear)});
    update_root(root, tree);
    // These values are dirtied by hand so that a track which wrote nothing would be caught: the
    // second update shows 1/60 s, still before the key at frame 30, and must put the defaults back
    // rather than use the first key's 40, 40.
    target()._scale = {3, 3};
    target()._time = 9;
    update_root(root, tree);
    EXPECT_EQ(target()._posOffset, Vec2(0, 0));
    EXPECT_TRUE(target()._overrideColor);
    EXPECT_EQ(target()._color, Color_s::white);
    EXPECT_EQ(target()._scale, Vec2(1, 1));
    EXPECT_EQ(target()._time, 0.0f);
}

TEST_F(GuiCutscenes, OnItsOwnClockACutsceneEndsOnItsLastFrameOrLoops)
{
    // One key per frame: the offset's x is the frame shown.
    std::vector<std::shared_ptr<Keyframe::Offset>> keys;
    for (int32_t frame = 0; frame < 120; ++frame)
        keys.push_back(offset_key(frame, {static_cast<float>(frame), 0}, CurveKeyTypeEnum::hold));
    make(120, keys);
    // Update 120 shows frame 119, the last one, and the cut-scene is still running; update 121
    // reaches the full two seconds, finishes and pauses it. Further updates hold frame 119 until
    // Start() rewinds to frame 0.
    run(120);
    EXPECT_FALSE(node().isCutsceneFinished);
    run(1);
    EXPECT_TRUE(node().isCutsceneFinished);
    EXPECT_TRUE(node().isPaused);
    EXPECT_NEAR(run(5).x, 119.0f, 1e-3);
    node().Start();
    EXPECT_EQ(run(1).x, 0.0f);

    make(120, keys);
    cutscene->loop = true;
    // The same 121 updates on a looping cut-scene wrap the time to exactly 0 instead of finishing,
    // and the update after that shows frame 0.
    run(121);
    EXPECT_FALSE(node().isCutsceneFinished);
    EXPECT_EQ(node().accumulatedTime, 0.0f);
    EXPECT_EQ(run(1).x, 0.0f);
}

TEST_F(GuiCutscenes, StartPausedHoldsTimeZero)
{
    make(120, {offset_key(0, {0, 0}, CurveKeyTypeEnum::linear), offset_key(60, {100, 0}, CurveKeyTypeEnum::linear)});
    // Must be set before the first run, which builds the instance. Unpaused, 30 updates would show
    // 29/60 s, an offset of about 48.
    cutscene->startPaused = true;
    EXPECT_EQ(run(30).x, 0.0f);
    EXPECT_EQ(node().accumulatedTime, 0.0f);
}

TEST_F(GuiCutscenes, InARunningGameTheGamesTimerDrivesIt)
{
    game::state = std::make_shared<GameState>();
    struct Case {
        int32_t duration;
        bool loop;
        int32_t timer;
        float seconds;
        bool finished;
    };
    // The timer counts down, so the time shown is the duration less the timer: 120 - 30 = 90
    // frames, or 1.5 s. At timer 0 that would be frame 120, one past the end, so it is held at
    // 119, or wraps to 0 when looping.
    const Case cases[] = {
        {120, false, 30, 90.0f / 60, false}, {120, false, 0, 119.0f / 60, true}, {120, true, 0, 0.0f, false},
        // No length: time 0, and finished unless looping, instead of a remainder by 0.
        {0, false, 0, 0.0f, true}, {0, true, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        make(c.duration, {offset_key(0, {0, 0}, CurveKeyTypeEnum::linear), offset_key(60, {100, 0}, CurveKeyTypeEnum::linear)});
        cutscene->loop = c.loop;
        game::state->currentCutsceneTimer = c.timer;
        // Three updates with the timer unchanged must leave the time where it is, as it comes from
        // the timer and does not add up.
        run(3);
        EXPECT_NEAR(node().accumulatedTime, c.seconds, 1e-6) << c.duration << " " << c.timer;
        EXPECT_EQ(node().isCutsceneFinished, c.finished);
    }
}

TEST_F(GuiCutscenes, AMissingTargetOrAHiddenParentChangesNothing)
{
    make(120, {offset_key(0, {50, 0}, CurveKeyTypeEnum::linear)}, "nowhere");
    EXPECT_EQ(run(2), Vec2(0, 0));
    // The offset alone proves little, since an untouched target is also at 0, 0; the colour
    // override flag shows that not even the initial values were written.
    EXPECT_FALSE(target()._overrideColor);

    make(120, {offset_key(0, {50, 0}, CurveKeyTypeEnum::linear)});
    run(1);
    GuiNodeInstance& holder = *tree->find_node_in_children("holder");
    // The first update has already written to the target, so the tree is initialised again to
    // clear the override flag; otherwise a write under the hidden parent could not be told from
    // the earlier one.
    tree->transient_init(root, nullptr);
    holder._isHidden = true;
    const float before = node().accumulatedTime;
    // The node is updated directly with its hidden parent, so it is the cut-scene's own check of
    // the parent that is tested, not a parent skipping its children.
    node().update(cutscene, &holder);
    EXPECT_EQ(node().accumulatedTime, before);
    EXPECT_FALSE(target()._overrideColor);
}

}  // namespace
