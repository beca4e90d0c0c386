// Bar components: the tweened cursor (eased, linear, drops at once, the wait
// after a hit, the jump to a new character, the pause), the falling chunk of
// banked life, the sprite fill, the node time, and the cut-scene time a
// value steps toward a key or sets to a frame.
#include "gui_behaviour_fixture.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_bar_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_program_links.h"
#include "gui/gui_sprite_instance.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;

// Updates small layouts whose components read their values from the fixture: barAmount feeds
// V::subBarAmount and barMax feeds V::subBarMax. Tween tests read the result from the global
// tweenedCursor, sprite tests from the node, and cut-scene tests from the offset of a quad that
// the clip moves.
class GuiBars : public GuiBehaviourFixture {
protected:
    ~GuiBars() override
    {
        // Both are globals that would carry over into the next test; one test sets the cursor to
        // 30 directly.
        com::set_current_view(nullptr);
        gui_context::tweenedCursor = 0;
    }

    // A tween cursor following the bar amount of the context.
    std::shared_ptr<GuiSetTweenCursorData> tween(float factor)
    {
        auto data = std::make_shared<GuiSetTweenCursorData>();
        data->source = V::subBarAmount;
        data->tweenFactor = factor;
        // With no event to wait for, the cursor follows from the first update; the hit test
        // replaces this.
        data->delayOn = GuiSetTweenCursorData::waitEventEnum::none;
        return data;
    }
    float cursor_after_update(const std::shared_ptr<GuiNodeData>& layout)
    {
        update(layout);
        // The global holds what the last updated tween published. A new layout still starts from
        // 0, as the linear case shows after the eased one ended at 1.9.
        return gui_context::tweenedCursor;
    }

    // A 240-frame cut-scene "clip" running `components`, whose one track
    // moves the quad "target" one pixel right per frame of its time.
    static std::shared_ptr<GuiNodeData> timeline(std::vector<std::shared_ptr<GuiComponentData>> components)
    {
        auto cutscene = std::make_shared<GuiCutsceneData>();
        cutscene->name = String("clip");
        cutscene->cutsceneGlobalDuration = 240;
        auto track = std::make_shared<GuiCutsceneData::CutsceneTrack>();
        track->targetGui = String("target");
        std::vector<std::shared_ptr<GuiCutsceneData::Keyframe::Offset>> keys;
        // Two linear keys whose offset equals their time make the quad's x offset read directly as
        // the frame: frame 60 gives x = 60.
        for (const int32_t frame : {0, 240}) {
            auto key = std::make_shared<GuiCutsceneData::Keyframe::Offset>();
            key->set_Time(frame);
            key->set_positionOffset({static_cast<float>(frame), 0});
            key->easeType = CurveKeyTypeEnum::linear;
            keys.push_back(key);
        }
        track->set_OffsetKeyframeArray(Array<std::shared_ptr<GuiCutsceneData::Keyframe::Offset>>::from(keys));
        cutscene->cutsceneTrackArray = {track};
        give(cutscene, std::move(components));
        return container("root", {quad("target", {0, 0}), cutscene});
    }
    // The frame the cut-scene shows after one more update.
    float shown_frame_after_update(const std::shared_ptr<GuiNodeData>& layout)
    {
        update(layout);
        return instance("target")._posOffset.x;
    }
    GuiCutsceneInstance& clip() { return static_cast<GuiCutsceneInstance&>(instance("clip")); }
};

TEST_F(GuiBars, EasedAndLinearFollowing)
{
    auto eased = node("n", {tween(0.1f)});
    barAmount = 10;
    // Each update covers a tenth of what is left: 0 + 10 x 0.1 = 1, then 1 + 9 x 0.1 = 1.9.
    EXPECT_FLOAT_EQ(cursor_after_update(eased), 1.0f);
    EXPECT_FLOAT_EQ(cursor_after_update(eased), 1.9f);

    auto linear = tween(0.3f);
    linear->linear = true;
    auto steady = node("n", {linear});
    barAmount = 1;
    // Linear following moves by a fixed step, 0.1 here, whatever the distance.
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.1f);
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.2f);
    // Only 0.05 is left from 0.2, less than a step, so the cursor must land on the value and not
    // pass it. Going down afterwards uses the same step, 0.25 to 0.15.
    barAmount = 0.25f;
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.25f);
    barAmount = -1;
    EXPECT_FLOAT_EQ(cursor_after_update(steady), 0.15f);
}

TEST_F(GuiBars, NoDownTweenShowsDropsAtOnce)
{
    auto data = tween(0.5f);
    data->noDownTween = true;
    auto layout = node("n", {data});
    barAmount = 1;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f);
    // The drop from 0.5 shows in one update. The rise after it is eased again, from 0.2 half of
    // the way to 0.6, which is 0.4.
    barAmount = 0.2f;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.2f);
    barAmount = 0.6f;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.4f);
}

TEST_F(GuiBars, ANewCharacterJumpsAndThePauseFreezes)
{
    auto layout = node("n", {tween(0.1f)});
    barAmount = 0.8f;
    // This leaves the cursor at 0.08, far from the bar, so that the jump to 0.8 can be told from
    // ordinary easing.
    cursor_after_update(layout);
    Character other;
    character = &other;
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.8f);
    // The bar changes before the pause is tested, so the cursor has somewhere to go and holding
    // 0.8 means something. Once unpaused it eases from there: 0.8 - 0.08 = 0.72.
    barAmount = 0.0f;
    guiProgramLinks.paused = [] { return true; };
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.8f);
    guiProgramLinks.paused = [] { return false; };
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.72f);
}

TEST_F(GuiBars, APlayerHitHoldsTheCursorForTheDelay)
{
    GameDrawer view(false, false, false);
    com::set_current_view(&view);
    game::state = std::make_shared<GameState>();
    auto level = std::make_shared<LevelState>();
    game::state->levelStateList.Add(level);
    auto hero = std::make_shared<Character>();
    hero->uid = 3;
    hero->playerId = 0;
    level->characterList.Add(hero);

    auto data = tween(0.5f);
    data->delayOn = GuiSetTweenCursorData::waitEventEnum::playerHit;
    data->preTweenDelay = 30;
    auto layout = node("n", {data});
    barAmount = 1;
    // The delay needs a hit: without one the cursor moves at once, half of the way to 1.
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f);
    view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, hero->uid, 9, 10, 0});
    barAmount = 0;
    // The event is cleared after the first pass, so one hit has to hold the cursor for all 30
    // updates. The 31st halves it to 0.25.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.5f) << i;
        view._guiEventList.clear();
    }
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.25f);
    // Another character's hit does not hold it.
    view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, 9, 3, 10, 0});
    EXPECT_FLOAT_EQ(cursor_after_update(layout), 0.125f);
}

TEST_F(GuiBars, BankedLifeLostFallsAsAChunk)
{
    auto fall = std::make_shared<GuiSetBlockFallData>();
    fall->bankedLife = V::subBarAmount;
    fall->life = V::subBarMax;
    fall->fallTime = 10;
    fall->offset = Vec2(1, 20);
    fall->acceleration = 1;
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("s");
    give(sprite, {fall});
    barAmount = 0.6f;
    barMax = 0.3f;
    // The first update has no earlier value to compare with and the second sees no change, so
    // neither shows a chunk.
    EXPECT_TRUE(update(sprite)._isHidden);
    EXPECT_TRUE(update(sprite)._isHidden);
    barAmount = 0.4f;
    auto& chunk = static_cast<GuiSpriteInstance&>(update(sprite));
    EXPECT_FALSE(chunk._isHidden);
    // The chunk covers exactly the part lost, from the new value 0.4 to the old 0.6.
    EXPECT_FLOAT_EQ(chunk._fillXmin, 0.4f);
    EXPECT_FLOAT_EQ(chunk._fillXmax, 0.6f);
    // With a fall time of 10 and acceleration 1 the fall is even, 20 / 10 = 2 per update. It
    // reaches 20 on the tenth update and is hidden on the eleventh.
    EXPECT_FLOAT_EQ(chunk._offset.y, 2.0f);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(update(sprite)._isHidden) << i;
    EXPECT_FLOAT_EQ(chunk._offset.y, 20.0f);
    EXPECT_TRUE(update(sprite)._isHidden);
    // Banked life no longer above life: a drop shows nothing.
    barMax = 0.5f;
    update(sprite);
    barAmount = 0.2f;
    EXPECT_TRUE(update(sprite)._isHidden);
}

TEST_F(GuiBars, FillAndTimeFromValues)
{
    auto fill = std::make_shared<GuiSetSpriteFillData>();
    // The lower edge reads barMax and the upper one barAmount; their different values would reveal
    // a swap.
    fill->valueMin = V::subBarMax;
    fill->valueMax = V::subBarAmount;
    auto timer = std::make_shared<GuiSetTimerData>();
    timer->value = V::subBarAmount;
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->name = String("s");
    give(sprite, {fill, timer});
    barAmount = 0.75f;
    barMax = 0.25f;
    auto& node = static_cast<GuiSpriteInstance&>(update(sprite));
    EXPECT_FLOAT_EQ(node._fillXmin, 0.25f);
    EXPECT_FLOAT_EQ(node._fillXmax, 0.75f);
    EXPECT_FLOAT_EQ(node._time, 0.75f);
}

TEST_F(GuiBars, PlayToKeyJumpsToTheFirstKeyThenPlaysOneFramePerUpdate)
{
    auto play = std::make_shared<GuiPlayToKeyData>();
    // The value is an index into these frames, so 1 means frame 60 and 2 means frame 120.
    play->stateKeyArray = {0, 60, 120};
    play->value = V::subBarAmount;
    auto layout = timeline({play});
    barAmount = 1;
    EXPECT_NEAR(shown_frame_after_update(layout), 60.0f, 1e-3f);
    // Having reached its key, the clip stays there instead of playing on.
    EXPECT_NEAR(shown_frame_after_update(layout), 60.0f, 1e-3f);
    EXPECT_TRUE(clip().isPaused);

    barAmount = 2;
    for (int32_t i = 1; i <= 60; ++i) EXPECT_NEAR(shown_frame_after_update(layout), 60.0f + i, 1e-2f) << i;
    update(layout);
    // At 60 frames a second, frame 120 is 2 s, and an update after arrival leaves it exactly
    // there.
    EXPECT_EQ(clip().accumulatedTime, 2.0f);
    // Backwards just as well, one frame per update.
    barAmount = 0.5f;
    EXPECT_NEAR(shown_frame_after_update(layout), 119.0f, 1e-2f);
}

TEST_F(GuiBars, PlayToKeyOutsideTheKeysLeavesTheCutscenePausedWhereItIs)
{
    auto play = std::make_shared<GuiPlayToKeyData>();
    play->stateKeyArray = {0, 60, 120};
    play->value = V::subBarAmount;
    auto layout = timeline({play});
    barAmount = 1;
    // This brings the clip to rest on frame 60 before the value leaves the range.
    update_times(layout, 2);
    // Three keys give the indices 0 to 2, so 3 and -1 are just outside. 3e9 in either direction
    // does not fit an int32_t, which covers values that cannot be converted to an index at all.
    for (const float outside : {3.0f, -1.0f, 3e9f, -3e9f}) {
        barAmount = outside;
        for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(shown_frame_after_update(layout), 60.0f, 1e-3f) << outside;
        EXPECT_TRUE(clip().isPaused) << outside;
    }
    // Back inside, it plays on from there.
    barAmount = 2;
    // The clip moves one frame and does not jump to 120: time spent outside the keys does not make
    // the next key count as the first.
    EXPECT_NEAR(shown_frame_after_update(layout), 61.0f, 1e-2f);
}

TEST_F(GuiBars, CutsceneFrameShowsTheValuesFrameFromTheNextUpdatePaused)
{
    auto frame = std::make_shared<GuiSetCutsceneFrameData>();
    frame->value = V::tweenedCursor;
    auto layout = timeline({frame});
    // No tween runs in this layout, so the global keeps 30 through all the updates.
    gui_context::tweenedCursor = 30;
    EXPECT_EQ(shown_frame_after_update(layout), 0.0f);
    draw();
    // 30 frames at 60 a second are 0.5 s. The clip's time is already set here, although the quad
    // showed frame 0 in this update.
    EXPECT_FLOAT_EQ(clip().accumulatedTime, 0.5f);
    EXPECT_TRUE(clip().isPaused);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(shown_frame_after_update(layout), 30.0f, 1e-3f) << i;
        draw();
    }
    // Still 0.5 s after more updates and draws: the paused clip adds no time of its own.
    EXPECT_FLOAT_EQ(clip().accumulatedTime, 0.5f);
}

}  // namespace
