// Blink and highlight components: the wall-clock blink with its count limit
// and go motion, the value-driven blink, the selected-entry style with its
// slide and validation blink, the pulses and the flash on a value change.
#include "gui_behaviour_fixture.h"
#include "support/alloc_counter.h"

#include "gameplay/game.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/feedback_data.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "gui/gui_blink_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "gui/gui_visibility_component_instances.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = GuiValueEnum;

// Steps GUI nodes through single updates and checks what their components leave on them: the
// hidden flag, colour, offset and scale. Time comes from two sources: blinks read the wall clock,
// which the tests set through ticks of 100 ns, while slides, pulses and flashes advance with each
// update. The fixtures build on one another: the first clears shared globals, the next puts a menu
// behind the top-screen link, the last adds a game state. Components keep their progress between
// updates, so a test that follows one effect passes the same layout each time.
constexpr int64_t second = 10'000'000;
// An arbitrary wall-clock start, not aligned on a second.
constexpr int64_t start = 63'900'000'000'000'000 + 1'234'567;

// A count of 0 sets no limit: the blink with the missing feedback below still shows twice in two
// seconds.
std::shared_ptr<GuiBlinkData> blink(int32_t maxBlinkCount = 0)
{
    auto data = std::make_shared<GuiBlinkData>();
    data->maxBlinkCount = maxBlinkCount;
    return data;
}

// Hides the node while the tweened cursor is 1.
std::shared_ptr<GuiHideIfValueData> hidden_while_cursor_is_one()
{
    auto data = std::make_shared<GuiHideIfValueData>();
    // A fresh record already holds its first condition, so only the two operands are filled in and
    // the comparison stays at its default.
    data->conditionArray[0]->value1 = V::tweenedCursor;
    data->conditionArray[0]->value2 = 1;
    return data;
}

class GuiBlinks : public GuiBehaviourFixture {
protected:
    GuiBlinks() { ticks = start; }
    // These are globals that outlive the fixture. A leftover game state, cursor or override would
    // change what the next test's components read.
    ~GuiBlinks() override
    {
        game::state = nullptr;
        gui_context::tweenedCursor = 0;
        gui_context::selectedMenuEntryIdOverride = -1;
    }
    // Each call runs one real update, so it also moves the component's own state on; calls belong
    // in rising time order.
    bool shown_at(const std::shared_ptr<GuiNodeData>& data, float seconds)
    {
        // Only the offset passes through float. Added as a float, start (about 6.4e16) would round
        // the sum to steps of 2^32 ticks, some 429 seconds.
        ticks = start + static_cast<int64_t>(seconds * second);
        return !update(data)._isHidden;
    }
    // Counts the separate shown runs over `seconds`, sampled every 0.1 s off the half-second marks.
    int32_t shown_runs(const std::shared_ptr<GuiNodeData>& data, float from, float seconds)
    {
        int32_t runs = 0;
        // Starting from false makes a node that is already shown at the first sample count as a
        // run.
        bool was = false;
        for (float t = from + 0.05f; t < from + seconds; t += 0.1f) {
            const bool shown = shown_at(data, t);
            // Counts the change from hidden to shown, not the shown samples: a half-second showing
            // gives about five samples but one run.
            if (shown && !was) ++runs;
            was = shown;
        }
        return runs;
    }
};

// 20 bits of milliseconds are 1,048,576 ms, so the phase starts over about every 17.5 minutes;
// 0x100000 + 250 ms leaves 250 ms, or 0.25 s.
TEST_F(GuiBlinks, ThePhaseOfTheWallClock)
{
    EXPECT_FLOAT_EQ(gui_wall_clock::phase_seconds(1'500 * 10'000), 1.5f);
    // Milliseconds wrap at their low 20 bits.
    EXPECT_FLOAT_EQ(gui_wall_clock::phase_seconds(int64_t{0x100000 + 250} * 10'000), 0.25f);
    ticks = 250 * 10'000;  // sin(pi / 2) at one blink a second
    // The four factors fit 1 - p x (sin + 1) / 2, with p the second number: at sin = 1, p of 0, 1
    // and 0.5 give 1, 0 and 0.5.
    EXPECT_FLOAT_EQ(gui_wall_clock::blink_factor({1.0f, 0.0f, 1.0f}), 1.0f);
    EXPECT_FLOAT_EQ(gui_wall_clock::blink_factor({1.0f, 1.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(gui_wall_clock::blink_factor({1.0f, 0.5f, 1.0f}), 0.5f);
    // Three quarters of the way through the wave sin is -1, so the term with p vanishes and the
    // factor is 1 even at p = 0.5.
    ticks = 750 * 10'000;
    EXPECT_FLOAT_EQ(gui_wall_clock::blink_factor({1.0f, 0.5f, 1.0f}), 1.0f);
}

TEST_F(GuiBlinks, HardBlinkHidesTheLowHalfSecondCountedFromTheShowing)
{
    // The hiding component has to come first: the blink sees the flag that earlier components left
    // in the same update and takes hidden-then-shown as a new showing.
    auto layout = node("n", {hidden_while_cursor_is_one(), blink()});
    // The samples keep clear of 0.5, 1.0 and 1.5 s, where the sine crosses zero and rounding would
    // decide the result.
    const struct {
        float seconds;
        bool shown;
    } steps[] = {{0.0f, true}, {0.25f, true}, {0.45f, true}, {0.55f, false}, {0.75f, false}, {0.95f, false},
                 {1.05f, true}, {1.45f, true}, {1.55f, false}};
    for (const auto& step : steps) EXPECT_EQ(shown_at(layout, step.seconds), step.shown) << step.seconds;
    // Hidden by the earlier component, then shown again: the phase starts anew.
    gui_context::tweenedCursor = 1;
    EXPECT_FALSE(shown_at(layout, 1.6f));
    gui_context::tweenedCursor = 0;
    // The phase now counts from 1.7 s. On the old phase 0.7 would fall in the hidden half; on the
    // new one 2.15 is 0.45 in and shown, 2.25 is 0.55 in and hidden.
    EXPECT_TRUE(shown_at(layout, 1.7f));
    EXPECT_TRUE(shown_at(layout, 2.15f));
    EXPECT_FALSE(shown_at(layout, 2.25f));
}

TEST_F(GuiBlinks, AGlobalTimerSharesTheWallClockPhase)
{
    auto shared = blink();
    shared->globalTimer = true;
    ticks = 0;
    auto layout = node("n", {shared});
    // This is the node's first update, yet it is hidden. A blink counted from its showing would
    // begin in its shown half, so only the shared clock explains it.
    ticks = 1'700 * 10'000;  // phase 1.7: low half of the wave
    EXPECT_TRUE(update(layout)._isHidden);
    ticks = 2'200 * 10'000;
    EXPECT_FALSE(update(layout)._isHidden);
}

TEST_F(GuiBlinks, ACountLimitEndsTheBlinkAndAShowingRestartsIt)
{
    auto layout = node("n", {hidden_while_cursor_is_one(), blink(3)});
    EXPECT_EQ(shown_runs(layout, 0.0f, 6.0f), 3);
    // Index 1 is the blink's place in the component list, after the hiding component. The count
    // stays at its limit for the rest of the six seconds.
    EXPECT_EQ(component<GuiBlinkInstance>("n", 1).blinkCount, 3);
    gui_context::tweenedCursor = 1;
    // This update is needed, not just the changed cursor: the blink must run once while the node
    // is hidden before the next showing counts as new and gets three more blinks.
    EXPECT_FALSE(shown_at(layout, 6.0f));
    gui_context::tweenedCursor = 0;
    EXPECT_EQ(shown_runs(layout, 7.0f, 6.0f), 3);
}

TEST_F(GuiBlinks, EachBlinkPlaysItsFeedbackOnceAndAMissingOnePlaysNothing)
{
    // The recording may already have been started by an earlier test in the same process, so it is
    // initialised only once.
    if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
    GameDrawer view(false, false, false);
    com::set_current_view(&view);
    auto feedback = std::make_shared<FeedbackData>();
    feedback->soundCueData = String("blink_blip");
    install("feedbacks/blip", feedback);
    auto counted = blink(3);
    counted->feedback = AssetRef_s<FeedbackData>(String("feedbacks/blip"));
    // Remembers how many calls were posted before, so that sounds from other tests are not
    // counted.
    const uint64_t first = Wwise::recording::posted_call_count();
    EXPECT_EQ(shown_runs(node("n", {counted}), 0.0f, 6.0f), 3);
    int32_t blips = 0;
    for (const auto& call : Wwise::recording::posted_calls_since(first)) blips += call.name == "blink_blip";
    EXPECT_EQ(blips, 3);

    // The reference names an asset that was not installed. The blink must carry on regardless: two
    // runs in two seconds.
    auto missing = blink();
    missing->feedback = AssetRef_s<FeedbackData>(String("feedbacks/none"));
    EXPECT_EQ(shown_runs(node("n", {missing}), 0.0f, 2.0f), 2);
    // The view is a local object; the global pointer must be cleared before it goes out of scope.
    com::set_current_view(nullptr);
}

TEST_F(GuiBlinks, TheGoArrowBlinksForeverAndMovesWithTheWave)
{
    // A limit of 1 would end the blink after one showing. Four runs in four seconds prove that
    // goBlinkForever overrides it.
    auto go = blink(1);
    go->isGo = true;
    auto layout = node("n", {go});
    game::state = std::make_shared<GameState>();
    game::state->goBlinkForever = true;
    game::state->goMovement = Vec2(0, 1);
    EXPECT_EQ(shown_runs(layout, 0.0f, 4.0f), 4);
    // The phase begins at the first shown update, which shown_runs makes 0.05 s after start, so
    // the start is read from the instance instead of assumed.
    const int64_t phaseStart = component<GuiBlinkInstance>("n").startTime;
    ticks = phaseStart + second / 4;  // top of the wave
    // A movement of 1 reaches 100 at the top of the wave and returns to 0 at the bottom; it does
    // not swing to -100.
    EXPECT_NEAR(update(layout)._posOffset.y, 100.0f, 1e-3f);
    ticks = phaseStart + second * 3 / 4;
    EXPECT_NEAR(update(layout)._posOffset.y, 0.0f, 1e-3f);
    // Without the endless blink the limit holds: the next blink never starts.
    game::state->goBlinkForever = false;
    // A quarter of the way into a second is the shown half of the wave, so the node can only be
    // hidden here because of the limit.
    ticks = phaseStart + 5 * second + second / 4;
    EXPECT_TRUE(update(layout)._isHidden);
}

TEST_F(GuiBlinks, SmoothBlinkFadesTheColour)
{
    auto smooth = blink();
    smooth->smooth = 1.0f;
    auto layout = node("n", {smooth}, Color_s(200, 100, 50, 255));
    ticks = start;
    // This first update fixes the start of the phase; the quarter and three-quarter points below
    // are measured from it.
    update(layout);
    ticks = start + second / 4;
    GuiNodeInstance& top = update(layout);
    EXPECT_FALSE(top._isHidden);
    EXPECT_TRUE(top._overrideColor);
    EXPECT_EQ(top._color, Color_s(200, 100, 50, 255));
    ticks = start + second * 3 / 4;
    // At the bottom of the wave all four channels reach 0, but the node is not flagged hidden: a
    // smooth blink works through the colour alone.
    EXPECT_EQ(update(layout)._color, Color_s(0, 0, 0, 0));
    EXPECT_FALSE(tree->_isHidden);
}

TEST_F(GuiBlinks, BlinkIfValueShowsTheDataColourWhenTheValueStopsMatching)
{
    auto data = std::make_shared<GuiBlinkIfValueData>();
    data->blinkData = blink();
    data->value = V::playerIdIsZero;
    // The hiding component in front keeps the node hidden, as the first check shows. The shown
    // node at the second update is therefore the work of the value-driven blink, which clears the
    // flag and sets the data's colour.
    auto layout = node("n", {std::make_shared<GuiHideIfData>(), data}, Color_s(1, 2, 3, 4));
    playerId = 0;  // matches: the blink runs and finds the node hidden by the earlier component
    EXPECT_TRUE(update(layout)._isHidden);
    playerId = 1;
    GuiNodeInstance& shown = update(layout);
    EXPECT_FALSE(shown._isHidden);
    EXPECT_EQ(shown._color, Color_s(1, 2, 3, 4));
}

// Adds a menu that the components reach through the program's top-screen link. A node counts as
// selected when its menuEntryId equals the menu's selection, so tests move the selection by
// writing menu.selections[0].
class GuiHighlights : public GuiBlinks {
protected:
    GuiHighlights()
    {
        on_menu();
        // The lambda captures nothing and reads the static pointer at each call, so it holds no
        // reference to this fixture.
        guiProgramLinks.topScreen = [] { return static_cast<GuiScreen*>(current); };
        current = &menu;
    }
    // Anything that still calls the link afterwards gets null instead of a pointer to this
    // fixture's menu.
    ~GuiHighlights() override { current = nullptr; }
    static inline GuiScreen* current = nullptr;
};

TEST_F(GuiHighlights, ALinearSlideTakesFifteenUpdatesEachWayAndBlendsTheStyle)
{
    auto data = std::make_shared<GuiHighlightIfSelectedData>();
    // 0.25 s at 60 updates a second is 15 updates, which the loops below count out.
    data->offsetDuration = 0.25f;
    data->offsetTweenType = CurveKeyTypeEnum::linear;
    data->xOffset = Vec2(30, 0);
    auto layout = node("n", {data});
    menuEntryId = 1;
    menu.selections[0] = 0;
    EXPECT_EQ(update(layout)._color, Color_s::orange);
    menu.selections[0] = 1;
    for (int i = 1; i <= 15; ++i) update(layout);
    EXPECT_NEAR(tree->_posOffset.x, 30.0f, 1e-3f);
    EXPECT_EQ(tree->_color, Color_s::white);
    // Five updates past the end: the offset must stay at 30 and not run on.
    update_times(layout, 5);
    EXPECT_NEAR(tree->_posOffset.x, 30.0f, 1e-3f);
    menu.selections[0] = 0;
    // After 7 of the 15 updates back, a linear slide still has 30 x 8 / 15 = 16 left, so the node
    // has not jumped to its resting place.
    update_times(layout, 7);
    EXPECT_GT(tree->_posOffset.x, 1.0f);
    update_times(layout, 8);
    EXPECT_NEAR(tree->_posOffset.x, 0.0f, 1e-3f);
    EXPECT_EQ(tree->_color, Color_s::orange);
}

TEST_F(GuiHighlights, ATreeBoundToAnotherRecordShowsThatRecordsStyleAtTheSameSlide)
{
    auto layout = node("n", {std::make_shared<GuiHighlightIfSelectedData>()});
    menuEntryId = 1;
    menu.selections[0] = 0;
    EXPECT_EQ(update(layout)._color, Color_s::orange);
    auto blue = std::make_shared<GuiHighlightIfSelectedData>();
    blue->unselected.color = Color_s::blue;
    // Updates the existing tree with a node built on the second record. The blue shows that the
    // style comes from the record passed in, not from one remembered by the instance.
    update_root(node("n", {blue}), tree);
    EXPECT_EQ(tree->_color, Color_s::blue);
}

TEST_F(GuiHighlights, TheDefaultOnceEasingNeitherSlidesNorSelects)
{
    // The easing type is left at its default. Thirty updates are twice the 15 that a linear slide
    // of this length needs, so the zero offset is not just a slow start.
    auto data = std::make_shared<GuiHighlightIfSelectedData>();
    data->offsetDuration = 0.25f;
    data->xOffset = Vec2(30, 0);
    auto layout = node("n", {data});
    update_times(layout, 30);
    EXPECT_EQ(tree->_posOffset.x, 0.0f);
    EXPECT_EQ(tree->_color, Color_s::orange);
}

TEST_F(GuiHighlights, AClosingScreenShowsTheValidatedBlinkAndTheRootTakesTheScale)
{
    auto data = std::make_shared<GuiHighlightIfSelectedData>();
    data->selected.scale = 1.5f;
    auto text = std::make_shared<GuiTextData>();
    text->name = String("label");
    // The component sits on the label, yet its scale is checked on the root: the selected style
    // acts on the colour and text of its own node and on the scale of the whole tree.
    give(text, {data});
    auto layout = container("root", {text});
    update(layout);
    EXPECT_EQ(instance("root")._scale, Vec2(1.5f, 1.5f));
    auto& label = static_cast<GuiTextInstance&>(instance("label"));
    EXPECT_EQ(label._text, String("ENTRY_A"));
    // A running transition timer marks the screen as closing, which replaces the selected style
    // with the validation blink.
    menu.transitionOutTimer = 5;
    // 15 blinks a second, hard: white in the first half of each blink, transparent in the second.
    ticks = 10 * 10'000;
    update(layout);
    EXPECT_EQ(label._color, Color_s::transparent);
    // 40 ms is 0.6 of a blink, in the half where the label is white. The root's scale is back at 1
    // during this blink.
    ticks = 40 * 10'000;
    update(layout);
    EXPECT_EQ(label._color, Color_s::white);
    EXPECT_EQ(instance("root")._scale, Vec2(1.0f, 1.0f));
}

TEST_F(GuiHighlights, AnOverrideOfTheSelectedEntryDecides)
{
    auto data = std::make_shared<GuiHighlightIfSelectedData>();
    auto layout = node("n", {data});
    // The menu's selection is not moved to entry 2, so the selected white has to come from the
    // override.
    menuEntryId = 2;
    gui_context::selectedMenuEntryIdOverride = 2;
    selectedMenuEntryIdOverride = 2;
    EXPECT_EQ(update(layout)._color, Color_s::white);
}

TEST_F(GuiHighlights, ValidationHighlightWhileTheTopScreenClosesForItsAction)
{
    auto data = std::make_shared<GuiHighlightOnValidationData>();
    data->color = Color_s(100, 100, 100, 255);
    data->scale = 2.0f;
    auto layout = node("n", {data});
    EXPECT_FALSE(update(layout)._overrideColor);
    menu.transitionOutTimer = 3;
    // Closing is not enough: the same running timer with a cancel action leaves the colour alone,
    // and only select brings the highlight.
    menu.transitionOutAction = ActionEnum::cancel;
    EXPECT_FALSE(update(layout)._overrideColor);
    menu.transitionOutAction = ActionEnum::select;
    ticks = 40 * 10'000;
    GuiNodeInstance& shown = update(layout);
    EXPECT_EQ(shown._color, Color_s(100, 100, 100, 255));
    EXPECT_EQ(shown._scale, Vec2(2.0f, 2.0f));
}

TEST_F(GuiHighlights, PulsesWhileSelectedOrOnTheShownLeaderboard)
{
    auto pulse = std::make_shared<GuiBlinkIfSelectedData>();
    auto layout = node("n", {pulse}, Color_s(200, 200, 200, 200));
    menuEntryId = 1;
    EXPECT_FALSE(update(layout)._overrideColor);
    menu.selections[0] = 1;
    // After 1/60 s at 4 rad/s and depth 0.4: (sin(0.0667) + 1) x 0.2 + 0.6.
    const float m = (std::sin(0.016666668f * 4.0f) + 1.0f) * 0.2f + 0.6f;
    EXPECT_EQ(update(layout)._color, Color_s(200, 200, 200, 200) * m);

    auto board = std::make_shared<GuiHighlightIfLeaderboardIdMatchData>();
    board->leaderboardIndex = 2;
    board->highlightColor1 = Color_s(0, 0, 0, 255);
    board->highlightColor2 = Color_s(255, 255, 255, 255);
    auto row = node("row", {board});
    EXPECT_FALSE(update(row)._overrideColor);
    gui_context::leaderboardCtx.currentLeaderboardIndex = 2;
    // The same factor blends the two colours here: 0.187 of the first and 0.813 of the second.
    EXPECT_EQ(update(row)._color, Color_s(0, 0, 0, 255) * (1.0f - m) + Color_s(255, 255, 255, 255) * m);
}

// Follows a flash through its countdown of updates. The state is created up front because the
// combo values are changed through game::state between updates.
class GuiValueFlash : public GuiBlinks {
protected:
    GuiValueFlash() { game::state = std::make_shared<GameState>(); }
    std::shared_ptr<GuiHighlightOnValueChangeData> flash(V value)
    {
        auto data = std::make_shared<GuiHighlightOnValueChangeData>();
        data->value = value;
        // Counted in updates, not seconds. The update that starts a flash already uses one up, so
        // a new flash reads 3 afterwards and an idle one 0.
        data->fadeTimer = 4;
        data->color = Color_s(255, 0, 0, 255);
        return data;
    }
    // The flash's updates left after one update.
    int32_t timer_after_update(const std::shared_ptr<GuiNodeData>& data)
    {
        update(data);
        return component<GuiHighlightOnValueChangeInstance>("n").timer;
    }
};

TEST_F(GuiValueFlash, TheFirstUpdateFlashesForAKeyedValueAndThenOnlyChanges)
{
    auto layout = node("n", {flash(V::comboHitCount)}, Color_s(0, 0, 255, 255));
    EXPECT_EQ(timer_after_update(layout), 3);  // key 0 differs from the starting key
    EXPECT_EQ(tree->_color, Color_s(255, 0, 0, 255));
    EXPECT_EQ(timer_after_update(layout), 2);
    // Blends back towards the data colour: t = 3/4.
    EXPECT_EQ(tree->_color, Color_s(0, 0, 255, 255) * 0.25f + Color_s(255, 0, 0, 255) * 0.75f);
    // The first two of these updates use up the countdown; the third runs with no flash and must
    // give the colour back.
    update_times(layout, 3);
    EXPECT_FALSE(tree->_overrideColor);
    game::state->comboHitCount = 5;
    EXPECT_EQ(timer_after_update(layout), 3);
}

TEST_F(GuiValueFlash, IncreaseOnlyIgnoresDrops)
{
    auto data = flash(V::comboHitCount);
    data->increaseOnly = true;
    auto layout = node("n", {data});
    game::state->comboHitCount = 5;
    // Six updates outlast the four of the flash for 5, so a timer of 0 below means that no new
    // flash began.
    update_times(layout, 6);
    game::state->comboHitCount = 2;
    EXPECT_EQ(timer_after_update(layout), 0);
    game::state->comboHitCount = 4;  // still below the highest key seen
    EXPECT_EQ(timer_after_update(layout), 0);
    game::state->comboHitCount = 6;
    EXPECT_EQ(timer_after_update(layout), 3);
}

TEST_F(GuiValueFlash, UnkeyedValuesCompareNumberAndText)
{
    // A value with no text and the number 0 matches the starting state.
    EXPECT_EQ(timer_after_update(node("n", {flash(V::playerInfoStatus)})), 0);
    // The tweened cursor's text is its number's: "0" is not none.
    EXPECT_EQ(timer_after_update(node("n", {flash(V::tweenedCursor)})), 3);
    auto rising = flash(V::tweenedCursor);
    rising->increaseOnly = true;
    // With increaseOnly the text no longer counts, only the number: 0 and then -1 do not rise
    // above the starting 0, while 0.5 does.
    auto layout = node("n", {rising});
    EXPECT_EQ(timer_after_update(layout), 0);
    gui_context::tweenedCursor = -1;
    EXPECT_EQ(timer_after_update(layout), 0);
    gui_context::tweenedCursor = 0.5f;
    EXPECT_EQ(timer_after_update(layout), 3);
}

TEST_F(GuiValueFlash, ALargeScoreStandingStillAllocatesNothing)
{
    // An unkeyed value's text is asked at every update: a HUD score past 999
    // that stands still is the same text frame after frame.
    gui_context::tweenedCursor = 123456;
    auto layout = node("n", {flash(V::tweenedCursor)});
    // These updates build the tree and settle the text before counting begins; the counter then
    // covers the flash's last update and two idle ones.
    update_times(layout, 3);
    const AllocationCounter counter;
    update_times(layout, 3);
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(GuiValueFlash, TextEffectUnmasksAfterTheChangeAndAZeroLengthGivesNoFlash)
{
    auto data = flash(V::comboHitCount);
    data->textFxUnmask = true;
    auto text = std::make_shared<GuiTextData>();
    text->name = String("n");
    give(text, {data});
    update(text);
    auto& label = static_cast<GuiTextInstance&>(*tree);
    // The update that sees the change makes the effect colour transparent; the next one gives
    // white at the 3/4 of the flash that remains.
    EXPECT_EQ(label._fxColor, Color_s::transparent);
    update(text);
    EXPECT_EQ(label._fxColor, Color_s::white * 0.75f);

    // The record is changed in place and takes effect at the next update. A new value then leaves
    // the node's colour alone but still masks the text effect.
    data->fadeTimer = 0;
    game::state->comboHitCount = 9;
    update(text);
    EXPECT_FALSE(label._overrideColor);
    EXPECT_EQ(label._fxColor, Color_s::transparent);
}

}  // namespace
