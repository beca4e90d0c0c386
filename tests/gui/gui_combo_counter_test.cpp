// The combo counter's scaling: the simple mode, the pop after a change, the
// light setting, the running-out shrink and flicker, the tiers' colours and
// growth, the shake and the anchor compensation, and the degenerate tables.
#include "gui_behaviour_fixture.h"

#include "gameplay/game.h"
#include "gui/gui_context.h"
#include "gui/gui_scale_with_value_instance.h"
#include "gui/gui_visibility_component_instances.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Color_s red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);

// The tests drive the counter through gui_context::tweenedCursor, the global its data reads as
// value, and through the fixture's own view, the combo tiers and the game state. Each update
// advances the counter's animations by one step, so the tests count updates, not seconds. Cursor
// and view pointer are global and are reset in the destructor.
class GuiComboCounter : public GuiBehaviourFixture {
protected:
    // The view is a member, so it exists before this body runs and is destroyed only after the
    // destructor's body has dropped the pointer to it.
    GuiComboCounter() { com::set_current_view(&view); }
    ~GuiComboCounter() override
    {
        com::set_current_view(nullptr);
        gui_context::tweenedCursor = 0;
    }
    std::shared_ptr<GuiScaleWithValueData> counter()
    {
        auto data = std::make_shared<GuiScaleWithValueData>();
        data->value = GuiValueEnum::tweenedCursor;
        data->maxValue = 2.0f;  // growth amount (2 - 1) / 0.1 = 10
        return data;
    }
    // Replaces the whole tier table; an empty list gives a table of length 0. Vibration rises with
    // the position, so an argument of 2 gives the tiers 2, 4 and so on, while zoom stays 1.
    void tiers(std::vector<std::pair<int32_t, Color_s>> starts, float vibration = 0)
    {
        root->gameplay->comboBonusArray = Array<ComboBonus_s>(static_cast<int32_t>(starts.size()));
        for (int32_t i = 0; i < static_cast<int32_t>(starts.size()); ++i) {
            auto& tier = root->gameplay->comboBonusArray[i];
            tier.damages = starts[i].first;
            tier.color = starts[i].second;
            tier.vibration = vibration * static_cast<float>(i + 1);
            tier.zoom = 1.0f;
        }
    }
    float scale_after_update(const std::shared_ptr<GuiNodeData>& layout) { return update(layout)._scale.x; }

    GameDrawer view{false, false, false};
};

TEST_F(GuiComboCounter, SimpleModeScalesLinearly)
{
    auto data = counter();
    // Without the combo handling the value is applied directly, 1 + 10 * 0.1 = 2, and the first
    // update adds no pop.
    data->ignoreComboStuff = true;
    gui_context::tweenedCursor = 10;
    EXPECT_FLOAT_EQ(scale_after_update(node("n", {data})), 2.0f);
}

TEST_F(GuiComboCounter, APopAfterAChangeFadesAsTheSquaredRemainingFraction)
{
    program::config->hudComboCounter = Configuration::HudDetailsEnum::light;
    auto layout = node("n", {counter()});
    gui_context::tweenedCursor = 10;
    // Light: no growth with the value, only the pop.
    EXPECT_FLOAT_EQ(scale_after_update(layout), 1.1f);
    // One of the pop's fifteen steps is used up, which leaves 0.1 * (14 / 15)^2, about 0.087.
    EXPECT_FLOAT_EQ(scale_after_update(layout), 1.0f + 0.1f * (14.0f / 15.0f) * (14.0f / 15.0f));
    // With the two updates above this makes fifteen, so the next one is the sixteenth and finds no
    // pop left.
    update_times(layout, 13);
    EXPECT_FLOAT_EQ(scale_after_update(layout), 1.0f);

    program::config->hudComboCounter = Configuration::HudDetailsEnum::full;
    auto full = node("n", {counter()});
    gui_context::tweenedCursor = 20;  // half the growth amount: 5
    // Growth and pop are summed before the multiplier is applied: 1 + (5 + 1) * 0.1 = 1.6. Once
    // the pop is over, 1.5 remains.
    EXPECT_FLOAT_EQ(scale_after_update(full), 1.0f + (5.0f + 1.0f) * 0.1f);
    update_times(full, 15);
    EXPECT_FLOAT_EQ(scale_after_update(full), 1.5f);
}

TEST_F(GuiComboCounter, RunningOutShrinksAndDimsTwoUpdatesInSix)
{
    // A single tier leaves the growth factor at 1, so only the running-out shrink alters the
    // growth of 5. Its colour dims to 200 * 0.85 = 170 per channel.
    tiers({{0, Color_s(200, 200, 200, 255)}});
    root->gameplay->comboAdditionalDuration = 110;
    root->gameplay->comboCanBreakDuration = 10;
    game::state = std::make_shared<GameState>();
    game::state->comboTimer = 9;  // a tenth of the window left
    auto layout = node("n", {counter()});
    gui_context::tweenedCursor = 20;
    std::vector<bool> dimmed;
    for (int i = 0; i < 12; ++i) dimmed.push_back(update(layout)._color == Color_s(200, 200, 200, 255) * 0.85f);
    // Four plain updates and then two dimmed ones; twelve updates cover the cycle of six twice and
    // so show that it repeats.
    EXPECT_EQ(dimmed, (std::vector<bool>{false, false, false, false, true, true, false, false, false, false, true, true}));
    EXPECT_FALSE(tree->_isHidden);
    // Together with the twelve updates above this is well past the pop, which would otherwise add
    // to the scale. What is left is a growth of 5 * 0.64 = 3.2 and a scale of 1.32.
    update_times(layout, 10);
    EXPECT_FLOAT_EQ(tree->_scale.x, 1.0f + 5.0f * 0.64f * 0.1f);
    // The shrink keeps the centre: x moves, y does not.
    EXPECT_NEAR(tree->_posOffset.x, -((5.0f * 0.64f - 5.0f) * 0.1f) * 10.0f * 0.5f, 1e-5f);
    EXPECT_EQ(tree->_posOffset.y, 0.0f);
}

TEST_F(GuiComboCounter, TierColourAndGrowthWithinTheTier)
{
    tiers({{0, red}, {100, green}, {250, blue}});
    auto data = counter();
    // With this flag the tier follows the view's lastComboTotalDamages, which the cases vary,
    // while the cursor stays at 20 and keeps the growth at 5.
    data->isComboResult = true;
    auto layout = node("n", {data});
    gui_context::tweenedCursor = 20;
    // Within a tier the factor falls linearly from 1.5 at its start to 1 at the next start. Damage
    // 249 is 149 / 150 of the way from 100 to 250, giving about 1.003, and 99 is 0.99 of the first
    // tier, giving 1.005. The last tier has no next start and uses 1.
    const struct {
        int32_t damage;
        Color_s color;
        float factor;
    } cases[] = {{100, green, 1.5f}, {249, green, 149.0f / 150.0f * (1.0f - 1.5f) + 1.5f}, {99, red, 0.99f * (1 - 1.5f) + 1.5f},
                 {1000, blue, 1.0f}};
    for (const auto& c : cases) {
        view.lastComboTotalDamages = c.damage;
        update_times(layout, 40);  // past the pop and the result's shake
        EXPECT_EQ(tree->_color, c.color) << c.damage;
        EXPECT_NEAR(tree->_scale.x, 1.0f + 5.0f * c.factor * 0.1f, 1e-5f) << c.damage;
    }
}

TEST_F(GuiComboCounter, ShakesZeroUpZeroDownAfterAChange)
{
    // The tiers vibrate with 2 and 4. The expected offsets use 2, the first tier's value.
    tiers({{0, red}, {1000, green}}, 2.0f);
    auto data = counter();
    data->vibrationFactor = 3.0f;
    auto layout = node("n", {data});
    gui_context::tweenedCursor = 20;
    // The shake repeats these four levels, and its amplitude of 3 * 2 = 6 fades like the pop: the
    // second update gives 6 * (14 / 15)^2, about 5.23, and the fourth -6 * (12 / 15)^2 = -3.84.
    const float levels[] = {0.0f, 1.0f, 0.0f, -1.0f};
    for (int32_t i = 0; i < 4; ++i) {
        const float remaining = (15.0f - static_cast<float>(i)) / 15.0f;
        EXPECT_FLOAT_EQ(update(layout)._posOffset.x, 3.0f * 2.0f * remaining * remaining * levels[i]) << i;
    }
}

TEST_F(GuiComboCounter, DegenerateTablesAndMultipliersStayNeutral)
{
    // One tier: no span to grow within, factor 1 (scale 1.5 past the pop).
    tiers({{0, red}});
    auto layout = node("n", {counter()});
    gui_context::tweenedCursor = 20;
    update_times(layout, 20);
    EXPECT_FLOAT_EQ(tree->_scale.x, 1.5f);
    EXPECT_EQ(tree->_color, red);
    // No tier: the colour is left alone.
    tiers({});
    update(node("n", {std::make_shared<GuiHideIfData>()}));
    EXPECT_FALSE(update(layout)._overrideColor);
    // A zero multiplier gives an infinite growth amount: counted as none.
    auto flat = counter();
    // The growth amount would be (2 - 1) / 0. The scale has to be exactly 1 even on the first
    // update, where a pop would normally show.
    flat->multiplier = 0;
    EXPECT_EQ(scale_after_update(node("n", {flat})), 1.0f);
}

TEST_F(GuiComboCounter, AHiddenCounterForgetsItsValue)
{
    auto hide = std::make_shared<GuiHideIfData>();
    // The hide component comes first, so the counter, component 1, is updated on a node that is
    // already hidden.
    auto layout = node("n", {hide, counter()});
    gui_context::tweenedCursor = 20;
    update(layout);
    // The last value is 0 although the cursor stands at 20, so the counter starts its comparison
    // from 0 when it is shown again.
    EXPECT_EQ(component<GuiScaleWithValueInstance>("n", 1).lastValue, 0.0f);
}

}  // namespace
