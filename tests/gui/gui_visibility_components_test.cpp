// Visibility components: how the decisions of several components on one node
// combine, the truth and comparison kinds, the menu and slot kinds, and the
// display timer of GuiShowOnEvent in HUD time.
#include "gui_behaviour_fixture.h"

#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_visibility_component_instances.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/meta_game_global_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using V = GuiValueEnum;

// Builds small layouts from visibility component data, updates them through the fixture and reads
// the _isHidden flag that results. The helper functions make the data records, and
// hidden_after_update turns one layout into one answer. Inputs come from shared state such as
// gui_context, the menu and the player slots, so the order of assignments and updates within a
// test matters. The timer tests add a GameDrawer as the current view, whose event list and hudDt
// drive GuiShowOnEvent, and update one layout repeatedly because the countdown lives in its tree.
std::shared_ptr<GuiHideIfData> hide_if(GuiHideIfData::ConditionEnum condition)
{
    auto data = std::make_shared<GuiHideIfData>();
    data->condition = condition;
    return data;
}

std::shared_ptr<GuiHideIfValueData> hide_if_value(std::vector<std::shared_ptr<GuiHideIfValueData::Condition>> conditions)
{
    auto data = std::make_shared<GuiHideIfValueData>();
    data->conditionArray = Array<std::shared_ptr<GuiHideIfValueData::Condition>>::from(conditions);
    return data;
}

// Reads from left to right as value1, kind, value2: tweenedCursor, under, 1 holds while the cursor
// is below 1.
std::shared_ptr<GuiHideIfValueData::Condition> condition(V value, GuiHideIfValueData::ConditionEnum kind, float value2)
{
    auto c = std::make_shared<GuiHideIfValueData::Condition>();
    c->value1 = value;
    c->condition = kind;
    c->value2 = value2;
    return c;
}

using C = GuiHideIfData::ConditionEnum;
using Cmp = GuiHideIfValueData::ConditionEnum;

class GuiVisibility : public GuiBehaviourFixture {
protected:
    // Runs after the members of a derived fixture are gone, so it withdraws the view that
    // GuiShowOnEventTimer registered; the next test must not find a pointer to it.
    ~GuiVisibility() override
    {
        com::set_current_view(nullptr);
        gui_context::tweenedCursor = 0;
    }
    bool hidden_after_update(const std::shared_ptr<GuiNodeData>& data) { return update(data)._isHidden; }
};

TEST_F(GuiVisibility, AnAssigningKindOverridesAnEarlierOrButNotTheReverse)
{
    gui_context::tweenedCursor = 0;
    // Holds while the cursor is 0. Each call makes a new record, so the layouts share none.
    const auto hiding = [] { return hide_if_value({condition(V::tweenedCursor, Cmp::equals, 0)}); };
    // `never` assigns false and so undoes the hiding before it.
    EXPECT_FALSE(hidden_after_update(node("n", {hiding(), hide_if(C::never)})));
    // In the other order the value condition ORs its true onto the false and the node is hidden.
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::never), hiding()})));
    // The OR never shows a node an earlier component hid.
    gui_context::tweenedCursor = 1;
    // With the cursor at 1 the condition fails, and false ORed onto true leaves the node hidden.
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::always), hiding()})));
}

TEST_F(GuiVisibility, HideIfVisibleSeesTheFlagsOfThePassSoFar)
{
    auto watcher = std::make_shared<GuiHideIfVisibleData>();
    watcher->nodeNameArray = {String("late")};
    // "late" is still cleared (shown) when the watcher runs, though it hides itself later.
    auto layout = container("root", {node("watcher", {watcher}), node("late", {hide_if(C::always)})});
    // Children are updated in array order, so a watcher sees final flags only for the nodes placed
    // before it.
    update(layout);
    EXPECT_TRUE(instance("watcher")._isHidden);
    EXPECT_TRUE(instance("late")._isHidden);
    // Updated before the watcher, its final flag counts.
    auto reversed = container("root", {node("late", {hide_if(C::always)}), node("watcher", {watcher})});
    update(reversed);
    EXPECT_FALSE(instance("watcher")._isHidden);
}

TEST_F(GuiVisibility, HideIfVisibleLeavesAHiddenNodeAloneAndSearchesNestedContainers)
{
    auto watcher = std::make_shared<GuiHideIfVisibleData>();
    watcher->nodeNameArray = {String("deep")};
    // "deep" is not a sibling of the watcher but sits one container further down, and is still
    // found.
    auto layout = container("root", {container("box", {quad("deep", {0, 0})}), node("watcher", {watcher})});
    update(layout);
    EXPECT_TRUE(instance("watcher")._isHidden);
    // No names are given, so the visible quad next to the watcher does not hide it.
    auto none = std::make_shared<GuiHideIfVisibleData>();
    update(container("root", {quad("deep", {0, 0}), node("watcher", {none})}));
    EXPECT_FALSE(instance("watcher")._isHidden);
}

TEST_F(GuiVisibility, TruthKindsOnEmptyAndFilledArrays)
{
    // With anyOf one matching value hides the node; without it all must match. Hence an empty
    // array shows the node with anyOf, as nothing matches, and hides it without, as nothing fails
    // to match. The false twin follows the same rules but counts the values that are false.
    const struct {
        bool falseTwin;
        std::vector<V> values;
        bool anyOf;
        bool hidden;
    } cases[] = {
        {false, {}, true, false},
        {false, {}, false, true},
        {true, {}, true, false},
        {true, {}, false, true},
        // playerIdIsZero is true (player 0), isModeVersus false.
        {false, {V::isModeVersus, V::playerIdIsZero}, true, true},
        {false, {V::isModeVersus, V::playerIdIsZero}, false, false},
        {false, {V::playerIdIsZero}, false, true},
        {true, {V::playerIdIsZero, V::isModeVersus}, true, true},
        {true, {V::playerIdIsZero, V::isModeVersus}, false, false},
        {true, {V::isModeVersus}, false, true},
    };
    for (const auto& c : cases) {
        // The two kinds are separate data types with the same fields, so each branch fills its own
        // and the check below uses their common base.
        std::shared_ptr<GuiComponentData> component;
        if (c.falseTwin) {
            auto data = std::make_shared<GuiHideIfFalseData>();
            data->value = Array<GuiValueEnum>::from(c.values);
            data->anyOf = c.anyOf;
            component = data;
        } else {
            auto data = std::make_shared<GuiHideIftrueData>();
            data->value = Array<GuiValueEnum>::from(c.values);
            data->anyOf = c.anyOf;
            component = data;
        }
        EXPECT_EQ(hidden_after_update(node("n", {component})), c.hidden)
            << "false twin " << c.falseTwin << ", " << c.values.size() << " values, or " << c.anyOf;
    }
}

TEST_F(GuiVisibility, HideIfValueComparisons)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // x becomes the cursor and stands on the left of the comparison. A NaN satisfies notEquals
    // alone, so overOrEquals cannot be computed as "not under": that would hide the node for NaN.
    const struct {
        float x;
        Cmp kind;
        float value2;
        bool hidden;
    } cases[] = {
        {0.5f, Cmp::equals, 0.5f, true},   {0.5f, Cmp::over, 0.5f, false},          {0.6f, Cmp::over, 0.5f, true},
        {0.4f, Cmp::under, 0.5f, true},    {0.5f, Cmp::overOrEquals, 0.5f, true},   {0.6f, Cmp::underOrEquals, 0.5f, false},
        {0.5f, Cmp::notEquals, 0.5f, false}, {nan, Cmp::equals, 0, false},          {nan, Cmp::over, 0, false},
        {nan, Cmp::under, 0, false},       {nan, Cmp::overOrEquals, 0, false},      {nan, Cmp::underOrEquals, 0, false},
        {nan, Cmp::notEquals, 0, true},
        // Outside the comparisons: `all` stays as it was.
        {0.5f, Cmp::count, 9, true},       {0.5f, static_cast<Cmp>(42), 9, true},
    };
    for (const auto& c : cases) {
        gui_context::tweenedCursor = c.x;
        EXPECT_EQ(hidden_after_update(node("n", {hide_if_value({condition(V::tweenedCursor, c.kind, c.value2)})})),
                  c.hidden)
            << c.x << " " << static_cast<int>(c.kind) << " " << c.value2;
    }
    // An empty array hides; every condition must hold.
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if_value({})})));
    // 1 is over 0 but not under 1, so one of the two conditions fails and the node is shown.
    gui_context::tweenedCursor = 1;
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if_value({condition(V::tweenedCursor, Cmp::over, 0),
                                                                condition(V::tweenedCursor, Cmp::under, 1)})})));
}

TEST_F(GuiVisibility, TheDefaultConditionHidesOnAZeroLife)
{
    auto data = std::make_shared<GuiHideIfValueData>();
    // The record comes with one condition already in it. An ASSERT, because the next line reads
    // element 0.
    ASSERT_EQ(data->conditionArray.Length(), 1);
    EXPECT_EQ(data->conditionArray[0]->value1, V::characterLife);
    // No character: its life reads 0.
    EXPECT_TRUE(hidden_after_update(node("n", {data})));
}

TEST_F(GuiVisibility, FixedConditions)
{
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::always)})));
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::never)})));
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::demoMode)})));
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::noDemoMode)})));
    // Turning demo mode on swaps the outcomes of the two conditions checked just above.
    root->metaGameConfig->demoMode = true;
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::demoMode)})));
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::noDemoMode)})));
    // Without a game: no arrow, no warning, no weapon.
    for (C c : {C::noGoRight, C::noWeapon, C::noTrainWarningNear, C::noTrainWarningFar, C::noTrainWarningHigh})
        EXPECT_TRUE(hidden_after_update(node("n", {hide_if(c)}))) << static_cast<int>(c);
    // `count` passed as a condition does not hide the node.
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::count)})));
}

TEST_F(GuiVisibility, MenuSelectionAndValidation)
{
    // Two local players get slots, which leaves player 3 without one for the check further down.
    online::assign_controller_to_new_local_player(0);
    online::assign_controller_to_new_local_player(1);
    auto selected = std::make_shared<GuiHideIfNotSelectedData>();
    selected->playerNum = 1;
    // -1 accepts any player, so one player's validation is enough.
    auto validatedAny = std::make_shared<GuiHideIfNotValidatedData>();
    validatedAny->playerNum = -1;
    // Keeps the default playerNum. The last check shows that this default does not accept player
    // 1's validation.
    auto validated0 = std::make_shared<GuiHideIfNotValidatedData>();
    // Off a menu screen nothing is decided.
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::never), selected})));
    on_menu();
    // The node stands for entry 2, and a player has selected it when that player's selection is
    // also 2.
    menuEntryId = 2;
    menu.selections[1] = 2;
    EXPECT_FALSE(hidden_after_update(node("n", {selected})));
    menu.selections[1] = 0;
    EXPECT_TRUE(hidden_after_update(node("n", {selected})));
    // A player without a slot is never selected.
    selected->playerNum = 3;
    // The selection matches the entry, so only the missing slot can keep the node hidden.
    menu.selections[3] = 2;
    EXPECT_TRUE(hidden_after_update(node("n", {selected})));

    // Nobody has validated yet, so even the component that accepts any player hides the node.
    EXPECT_TRUE(hidden_after_update(node("n", {validatedAny})));
    // Player 1 goes back to entry 2 before validating, so the validation is for this node's entry.
    menu.selections[1] = 2;
    menu.validated[1] = true;
    EXPECT_FALSE(hidden_after_update(node("n", {validatedAny})));
    EXPECT_TRUE(hidden_after_update(node("n", {validated0})));
}

TEST_F(GuiVisibility, CharacterValidatedOnlyOnAMenuAndForTakenCharacters)
{
    auto data = std::make_shared<GuiHideIfNotCharacterValidatedData>();
    // Player 1 takes character 2, which the menu entry id below is compared with.
    online::GlobalState()->playerArray[1].set_PlayableIndex(2);
    menuEntryId = 2;
    // The character matches already; the node is hidden because there is no menu screen yet.
    EXPECT_TRUE(hidden_after_update(node("n", {data})));
    on_menu();
    EXPECT_FALSE(hidden_after_update(node("n", {data})));
    // No player has taken character 1, so the same menu now hides the node.
    menuEntryId = 1;
    EXPECT_TRUE(hidden_after_update(node("n", {data})));
}

TEST_F(GuiVisibility, UnassignedHidesALocalSlotWithoutController)
{
    auto data = std::make_shared<GuiHideIfUnassignedData>();
    // Without a current slot the node stays hidden, as the component before it left it.
    EXPECT_TRUE(hidden_after_update(node("n", {hide_if(C::always), data})));
    auto slot = std::make_shared<online::PlayerSlot>();
    slot->_slotType = online::PlayerSlotTypeEnum::localToMaster;
    gui_context::currentPlayerSlot = slot;
    EXPECT_TRUE(hidden_after_update(node("n", {data})));
    // With a controller the component assigns false, which also undoes the `always` before it.
    slot->_controllerId = 0;
    EXPECT_FALSE(hidden_after_update(node("n", {hide_if(C::always), data})));
    slot->_controllerId = -1;
    // The controller is taken away again, but a distant slot does not need one here, so the node
    // stays visible.
    slot->_slotType = online::PlayerSlotTypeEnum::distantToMaster;
    EXPECT_FALSE(hidden_after_update(node("n", {data})));
}

class GuiShowOnEventTimer : public GuiVisibility {
protected:
    // The view member is already built when this body runs, so its address can be registered.
    GuiShowOnEventTimer() { com::set_current_view(&view); }

    // Clears the list first, so there is one event or none, however often a test calls this.
    void event(bool present)
    {
        view._guiEventList.clear();
        if (present) view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::comboScore, 1, 0, 10, -1});
    }
    // Updates until hidden; the number of updates the node showed.
    int32_t shown_updates(const std::shared_ptr<GuiNodeData>& data)
    {
        // The update that hides the node is not counted, and the limit of 10000 ends the loop if
        // the node never hides.
        int32_t shown = 0;
        while (!update(data)._isHidden && shown < 10000) ++shown;
        return shown;
    }

    // Reads the fixture's current tree, not the argument, so the layout must have been updated
    // first. The component must be the first on the root node, and the cast throws if it is of
    // another kind.
    GuiShowOnEventInstance& component_of(const std::shared_ptr<GuiNodeData>& /*data*/)
    {
        return dynamic_cast<GuiShowOnEventInstance&>(*tree->componentArray[0]);
    }

    GameDrawer view{false, false, false};
};

TEST_F(GuiShowOnEventTimer, StaysForTheComputedHudTimeAfterTheLastEvent)
{
    auto data = std::make_shared<GuiShowOnEventData>();
    data->eventType = UiEventTypeEnum::comboScore;
    data->displayTime = 30;
    data->displayTimeAddedMax = 60;
    auto layout = node("n", {data});
    // One update is one sixtieth of a second, the unit in which displayTime is given.
    view.hudDt = 1.0f / 60.0f;
    EXPECT_TRUE(update(layout)._isHidden);  // no event yet

    const struct {
        int32_t combo;
        float seconds;
    } cases[] = {{0, 0.5f}, {550, 1.0f}, {1100, 1.5f}, {5000, 1.5f}};
    // The 30 units of displayTime give 0.5 s, and the combo adds up to 60 more in proportion: 550
    // adds half of them, so 30 + 30 = 60 units or 1 s. From 1100 on the full 60 are added, so 5000
    // still gives 1.5 s.
    for (const auto& c : cases) {
        view.lastComboTotalDamages = c.combo;
        event(true);
        update(layout);
        update(layout);  // the event lasts: restarted again
        event(false);
        auto& component = component_of(layout);
        // An update with the event present sets the timer and then counts it down by hudDt. The
        // second update set it again, so one step is missing, not two.
        EXPECT_NEAR(component.timer, c.seconds - view.hudDt, 1e-6f) << c.combo;
        const int32_t shown = shown_updates(layout);
        // One step is already spent: 0.5 s leaves about 29 updates. The tolerance of one allows
        // for rounding as the timer nears zero.
        EXPECT_NEAR(shown, c.seconds * 60.0f - 1.0f, 1.0f) << c.combo;
    }
}

TEST_F(GuiShowOnEventTimer, PausedHudTimeDoesNotCountDown)
{
    auto data = std::make_shared<GuiShowOnEventData>();
    data->displayTime = 30;
    auto layout = node("n", {data});
    view.hudDt = 0;
    // The data keeps its default eventType, which this gotHit event sets off.
    view._guiEventList.add(GameDrawer::UiEvent_s{UiEventTypeEnum::gotHit, 1, 0, 10, 0});
    update(layout);
    event(false);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(update(layout)._isHidden);
    // 30 units are 0.5 s, and a hundred updates with hudDt at 0 have taken nothing off.
    EXPECT_FLOAT_EQ(component_of(layout).timer, 0.5f);
}

TEST_F(GuiShowOnEventTimer, AZeroDivisorGivesAllOrNothingNeverNaN)
{
    auto data = std::make_shared<GuiShowOnEventData>();
    data->eventType = UiEventTypeEnum::comboScore;
    data->displayTime = 6;
    data->displayTimeAddedMax = 60;
    data->addedValueAtMaxAdddedTime = 0;
    auto layout = node("n", {data});
    // Nothing is counted down, so the timer read after an update is exactly the time it was set
    // to.
    view.hudDt = 0;
    // Dividing by the zero would give NaN for combo 0 and infinity for 7. Instead 0 and -5 add
    // nothing, leaving 6 units or 0.1 s, and 7 adds the full 60, making 66 units or 1.1 s.
    for (const auto& [combo, seconds] : std::vector<std::pair<int32_t, float>>{{0, 0.1f}, {-5, 0.1f}, {7, 1.1f}}) {
        view.lastComboTotalDamages = combo;
        event(true);
        update(layout);
        EXPECT_FLOAT_EQ(component_of(layout).timer, seconds) << combo;
    }
}

TEST_F(GuiShowOnEventTimer, AHiddenNodeKeepsRunningItsComponents)
{
    auto data = std::make_shared<GuiShowOnEventData>();
    data->displayTime = 60;
    auto child = node("child", {data});
    auto layout = container("root", {child});
    // Hides the parent and not the child, whose timer is the one checked.
    give(layout, {hide_if(C::always)});
    view.hudDt = 0.25f;
    view._guiEventList.add(GameDrawer::UiEvent_s{});
    update(layout);
    // Without this the next update would set the timer again instead of letting it run on.
    event(false);
    update(layout);
    EXPECT_TRUE(instance("root")._isHidden);
    // 60 units are 1 s; the two updates take 0.25 s each, although the parent is hidden
    // throughout.
    EXPECT_FLOAT_EQ(component<GuiShowOnEventInstance>("child").timer, 0.5f);
}

}  // namespace
