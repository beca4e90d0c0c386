// Colour components: the first true state, combo tiers, character-selection
// tints and player colours, controller colours, challenge stars and the
// draw-time clearing of GuiSetColor.
#include "gui_behaviour_fixture.h"

#include "gameplay/game.h"
#include "gui/gui_color_component_instances.h"
#include "gui/gui_context.h"
#include "platform/online/player_slots.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <gtest/gtest.h>

namespace {

using V = GuiValueEnum;

const Color_s red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), grey(100, 100, 100, 255);

// The fixture puts the GUI on a menu and gives each of the four player ids its own colour, so the
// colour a node ends up with tells which id a component used. Tests look at _overrideColor as well
// as _color, because a cleared override can leave the old colour value behind.
class GuiColours : public GuiBehaviourFixture {
protected:
    GuiColours()
    {
        // The index is the player id: 0 red, 1 green, 2 blue, 3 grey. The expected colours in the
        // tests count on this order.
        root->graphics->gamepadColorByPlayerId = {red, green, blue, grey};
        on_menu();
    }
    // The current view is global while the combo test's GameDrawer is a local, so the pointer must
    // not reach the next test.
    ~GuiColours() override { com::set_current_view(nullptr); }
};

TEST_F(GuiColours, ColorSwitchTakesTheFirstTrueStateOrClearsTheOverride)
{
    auto state = [](V value, Color_s color) {
        auto s = std::make_shared<GuiColorSwitchData::ColorState>();
        s->value = value;
        s->color = color;
        return s;
    };
    auto data = std::make_shared<GuiColorSwitchData>();
    // Two states hold for player 0. Getting green shows that the false versus state is skipped and
    // that the earlier of two true states wins over the later one.
    data->colorStateArray = {state(V::isModeVersus, red), state(V::playerIdIsZero, green),
                             state(V::playerIdIsZero, blue)};
    auto layout = node("n", {data});
    EXPECT_EQ(update(layout)._color, green);
    EXPECT_TRUE(tree->_overrideColor);
    // For player 1 none of the three states holds, so the override set by the previous update has
    // to go.
    playerId = 1;
    EXPECT_FALSE(update(layout)._overrideColor);
    // An empty array leaves what earlier components set.
    auto setter = std::make_shared<GuiSetColorToControllerData>();
    // Components run in array order: the controller setter switches the override on, and the empty
    // switch after it must not clear it, unlike a switch whose states are all false.
    EXPECT_TRUE(update(node("n", {setter, std::make_shared<GuiColorSwitchData>()}))._overrideColor);
}

TEST_F(GuiColours, BestComboTakesTheColourOfItsTier)
{
    GameDrawer view(false, false, false);
    com::set_current_view(&view);
    root->gameplay->comboBonusArray = Array<ComboBonus_s>(3);
    const int32_t starts[] = {0, 100, 250};
    const Color_s colors[] = {red, green, blue};
    for (int32_t i = 0; i < 3; ++i) {
        root->gameplay->comboBonusArray[i].damages = starts[i];
        root->gameplay->comboBonusArray[i].color = colors[i];
    }
    auto layout = node("n", {std::make_shared<GuiSetColorToBestComboData>()});
    // A tier includes its own start: 99 is the last value of the first tier and 100 the first of
    // the second. 1000 lies beyond the last start and stays in the last tier.
    for (const auto& [best, color] : std::vector<std::pair<int32_t, Color_s>>{{99, red}, {100, green}, {1000, blue}}) {
        view.bestComboDamages = best;
        EXPECT_EQ(update(layout)._color, color) << best;
    }
    // Without tiers there is no colour to choose, so the blue override of the last loop pass must
    // be dropped.
    root->gameplay->comboBonusArray = Array<ComboBonus_s>(0);
    EXPECT_FALSE(update(layout)._overrideColor);
}

TEST_F(GuiColours, CharacterSelectionTintsLockedEntriesAndMixesPlayerColours)
{
    for (int32_t pad = 0; pad < 3; ++pad) online::assign_controller_to_new_local_player(pad);
    auto tint = std::make_shared<GuiSetColorToCharSelectionData>();
    auto layout = node("n", {tint}, grey);
    menuEntryId = 1;
    menu.locked[1] = true;
    // A locked entry gets a real override that happens to be transparent, which is not the same as
    // having no override; hence the check of the flag as well.
    EXPECT_EQ(update(layout)._color, Color_s::transparent);
    EXPECT_TRUE(tree->_overrideColor);
    menu.locked[1] = false;
    // Players 2 and 0 on the entry, listed in that order: the highest id decides.
    menu.listingOrder = {2, 0, 1, 3};
    // Both players sit on entry 1, the node's own entry. Taking the last one listed would give
    // player 0's red.
    menu.selections[0] = 1;
    menu.selections[2] = 1;
    EXPECT_EQ(update(layout)._color, blue);
    tint->strength = 0.5f;
    // The node's own grey is the other half of the mix: red and green go to 100 * 0.5 = 50, blue
    // to 50 + 127.5.
    EXPECT_EQ(update(layout)._color, grey * 0.5f + blue * 0.5f);
    // The entry was unlocked above, so nothing is left to tint although two players still select
    // it.
    tint->onlyIfLocked = true;
    EXPECT_FALSE(update(layout)._overrideColor);
    // Off a menu screen nothing happens.
    onMenu = false;
    // Reset so that being off the menu is the one remaining reason for the missing override.
    tint->onlyIfLocked = false;
    EXPECT_FALSE(update(layout)._overrideColor);
}

TEST_F(GuiColours, ControllerColoursClampTheirIndexOrShowTheDisconnectedColour)
{
    auto data = std::make_shared<GuiSetColorToControllerData>();
    // Id 7 is past the four colours and is clamped to index 3, grey.
    data->controllerId = 7;
    auto layout = node("n", {data});
    EXPECT_EQ(update(layout)._color, grey);
    // A negative id falls back to the context's player, here 1.
    data->controllerId = -1;
    playerId = 1;
    EXPECT_EQ(update(layout)._color, green);
    // No controller is assigned in this test, so controller 2 counts as disconnected and its blue
    // gives way to the configured colour.
    data->controllerId = 2;
    data->onlyIfConnected = true;
    data->colorIfDisconnected = Color_s(1, 2, 3, 4);
    EXPECT_EQ(update(layout)._color, Color_s(1, 2, 3, 4));
}

TEST_F(GuiColours, ChallengeStarSwitchesWhenTheScoreReachesItsThreshold)
{
    auto director = std::make_shared<LevelObject::ChallengeDirector>();
    director->maxScore = 1000;
    run_challenge(director);
    auto star = std::make_shared<GuiChallengeStarColorData>();
    star->starId = 1;  // 0.5 of the maximum
    star->winnableColor = green;
    star->failedColor = red;
    auto layout = node("n", {star});
    // The threshold is 0.5 * 1000 = 500, and reaching it is enough: 499 fails, 500 wins.
    game::state->challengeScore = 499;
    EXPECT_EQ(update(layout)._color, red);
    game::state->challengeScore = 500;
    EXPECT_EQ(update(layout)._color, green);
    // Star 3 gets neither colour, and the green override of the previous update is cleared.
    star->starId = 3;
    EXPECT_FALSE(update(layout)._overrideColor);
}

TEST_F(GuiColours, SelectionColoursOfMenuEntries)
{
    online::assign_controller_to_new_local_player(0);
    auto ifSelected = std::make_shared<GuiSetColorIfSelectedData>();
    ifSelected->highlighted = red;
    ifSelected->selected = green;
    menuEntryId = 1;
    EXPECT_EQ(update(node("n", {ifSelected}))._color, red);
    menu.selections[0] = 1;
    menu.validated[0] = true;
    EXPECT_EQ(update(node("n", {ifSelected}))._color, green);

    auto entry = std::make_shared<GuiSetColorIfMenuEntryIsSelectedData>();
    entry->selectedColor = green;
    entry->unselectedColor = red;
    entry->inactive = grey;
    EXPECT_EQ(update(node("n", {entry}))._color, green);
    menuEntryId = 2;
    EXPECT_EQ(update(node("n", {entry}))._color, red);
    // Entry 2 stays unselected, so grey instead of red shows that the lock is put before the
    // unselected colour.
    lock_entry(2);
    EXPECT_EQ(update(node("n", {entry}))._color, grey);
    menuEntryId = 9;
    EXPECT_TRUE(update(node("n", {ifSelected, entry}))._overrideColor);
    EXPECT_EQ(tree->_color, red);
}

TEST_F(GuiColours, SetColorClearsTheOverrideWhenDrawnOnAMenuAndNeverAppliesItsValue)
{
    auto data = std::make_shared<GuiSetColorData>();
    data->value = red;
    auto layout = node("n", {std::make_shared<GuiSetColorToControllerData>(), data}, blue);
    update(layout);
    EXPECT_TRUE(tree->_overrideColor);
    // The update alone leaves the override on; it is the draw that clears it, so the order of the
    // two calls matters here.
    draw();
    EXPECT_FALSE(tree->_overrideColor);
    EXPECT_EQ(tree->_color, red);  // the controller colour of player 0, kept but no longer shown
    // Color() falls back to the node's own blue once the override is off, while _color still holds
    // red.
    EXPECT_EQ(tree->Color(), blue);
}

}  // namespace
