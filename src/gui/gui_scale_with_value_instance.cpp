/*
 * Turns a value into the parent node's scale on each update. The growth h starts as a flattening
 * curve of the value, passes through the pop, the shrink of the ending combo and the tier factor,
 * and becomes a scale only at the end. The pop of a result and the shrink hand their before and
 * after growth to compensate_anchor, so they must run in this order. Timers and phases carry over
 * between updates.
 */
#include "gui/gui_scale_with_value_instance.h"

#include "core/easings.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "schema/configuration.h"

#include <algorithm>
#include <cmath>

void GuiScaleWithValueInstance::compensate_anchor(const GuiScaleWithValueData& data, float h0, float h1) const
{
    GuiNodeInstance& node = *_parent;
    const float grown = (data.baseValue + h1 * data.multiplier) - (data.baseValue + h0 * data.multiplier);
    // A node 100 wide with anchor 0 whose scale grows by 0.2 moves 0.2 * 100 * 0.5 = 10 to the
    // left; with anchor 0.5 it stays put.
    node._posOffset.x -= grown * node.LocalSize().x * (0.5f - node._data->anchor.x);
}

void GuiScaleWithValueInstance::internal_update(const GuiScaleWithValueData& data)
{
    GuiNodeInstance& node = *_parent;
    if (node._isHidden) {
        // Forgetting the value makes a node that reappears with a nonzero value count as changed,
        // so it pops again.
        lastValue = 0.0f;
        return;
    }
    const float v = get_cursor(data.value);
    if (data.ignoreComboStuff) {
        const float scale = data.baseValue + v * data.multiplier;
        node._scale = Vec2(scale, scale);
        return;
    }
    if (!(v == lastValue)) {
        lastValue = v;
        timer = data.onChangeTimer;
        blinkTimer = 0;
    }

    const GameplayConfigData* config = gui_sources::gameplay_config();
    float g = 1.0f;
    bool flicker = false;
    if (!data.isComboResult) {
        const int32_t o = game::state ? game::state->comboTimer + 1 : 0;
        const int32_t t = config ? config->comboAdditionalDuration - config->comboCanBreakDuration : 0;
        // The strict bounds also keep a zero or negative duration from reaching the division.
        if (0 < o && o < t) {
            const float r = static_cast<float>(o) / static_cast<float>(t);
            const int32_t k = std::clamp(static_cast<int32_t>(r * 10.0f), 4, 10);
            // The phase runs from -1 to k and is dimmed at -1 and 0. At r = 0.5, k is 5, so two
            // updates in seven are dimmed; a smaller r flickers faster, down to k = 4.
            if (++blinkTimer > k) blinkTimer = -1;
            flicker = blinkTimer <= 0;
            g = r * 0.4f + 0.6f;
        }
    }

    const Array<ComboBonus_s>* tiers = gui_sources::combo_tiers();
    const float damage =
        std::trunc(get_cursor(data.isComboResult ? GuiValueEnum::lastComboTotalDamages : GuiValueEnum::comboTotalDamages));
    const int32_t i = tiers ? gui_sources::combo_tier_index(*tiers, damage) : 0;
    const ComboBonus_s* tier = tiers ? &(*tiers)[i] : nullptr;

    float ceiling = data.maxValue;
    if (get_cursor(GuiValueEnum::totalPlayerCount) > 2.0f) ceiling *= data.maxValueFactorIn3P4P;
    if (program::config && program::config->hudComboCounter == Configuration::HudDetailsEnum::light) ceiling = 1.0f;
    // The growth at which the scale would meet the ceiling: base 1, ceiling 2 and multiplier 0.5
    // give 2.
    float amount = (ceiling - data.baseValue) / data.multiplier;
    if (!std::isfinite(amount)) amount = 0.0f;
    // A value of 20 reaches half of that amount and 60 three quarters.
    float h = (1.0f - 1.0f / (v / 20.0f + 1.0f)) * amount;

    float f = 0.0f;
    bool shake = false;
    if (timer > 0.0f) {
        f = easings::interpolate(timer / data.onChangeTimer, CurveKeyTypeEnum::easeIn);
        if (!data.isComboResult) {
            h += f * data.onChangeAddedFactor;
            shake = true;
        } else {
            const float zoom = tier ? tier->zoom : 1.0f;
            const float h1 = ((zoom - 1.0f) * f + 1.0f) * h;
            compensate_anchor(data, h, h1);
            h = h1;
        }
        timer -= 1.0f;
    } else if (data.isComboResult) {
        // A result's timer keeps counting below 0. From 0 it rests for three updates, then shakes;
        // an onChangeTimer of 10 gives 15 such updates.
        if (timer > -3.0f) {
            timer -= 1.0f;
        } else if (timer > -(data.onChangeTimer + 5.0f + 3.0f)) {
            f = (timer - 3.0f) / (data.onChangeTimer + 5.0f) + 1.0f;
            shake = true;
            timer -= 1.0f;
        }
    }
    if (g != 1.0f) {
        const float h1 = h * g;
        compensate_anchor(data, h, h1);
        h = h1;
    }
    if (shake) {
        vibrationStep = (vibrationStep + 1) % 4;
        const float s = vibrationStep == 3 ? 0.0f : static_cast<float>(vibrationStep - 1);
        node._posOffset.x += data.vibrationFactor * (tier ? tier->vibration : 0.0f) * f * s;
    }
    // Growth within the tier needs a neighbouring tier to measure it by.
    if (tiers && tiers->Length() >= 2) {
        const int32_t last = tiers->Length() - 1;
        const float lo = static_cast<float>((*tiers)[i].damages);
        // The last tier has no upper neighbour and borrows the width of the tier before it.
        const float span = i != last ? static_cast<float>((*tiers)[i + 1].damages) - lo
                                     : lo - static_cast<float>((*tiers)[i - 1].damages);
        if (span > 0.0f) {
            const float b = std::clamp((damage - lo) / span, 0.0f, 1.0f);
            // Damage 150 in a tier from 100 to 200 gives b = 0.5; with levelScaleUp 0.5 the factor
            // is 0.75.
            h *= b * (1.0f - data.levelScaleUp) + data.levelScaleUp;
        }
    }
    const float scale = data.baseValue + h * data.multiplier;
    node._scale = Vec2(scale, scale);
    if (tier) {
        node._overrideColor = true;
        node._color = tier->color;
    }
    // The flicker dims the counter instead of hiding it.
    if (flicker) node._color = node._color * 0.85f;
}
