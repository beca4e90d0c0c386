#pragma once
// GuiScaleWithValueInstance: the HUD's combo counter and the display of a
// finished combo's result. Simple mode scales the node linearly with a
// value. Otherwise the node grows with the value towards `maxValue` (1.0
// with the light combo-counter setting), pops after each change (the pop
// fades as the squared remaining fraction of `onChangeTimer` updates) and
// shakes then (0, +a, 0, -a), shrinks towards 0.6 of its size and flickers
// (dimmed to 85 %, never hidden) while the combo timer runs out, grows by up
// to `levelScaleUp` within its combo tier and takes the tier's colour. Growth
// that would move the node's centre is compensated along x.
//
// Degenerate data stays neutral: a growth amount that is not finite
// (multiplier 0) counts as 0; with one tier the within-tier factor is 1,
// with none it is 1 and the colour is left as it is.
//
// Main thread only; nothing allocates.

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_placement_components.h"

#include <cstdint>

class GuiScaleWithValueInstance : public GuiComponentInstanceBase<GuiScaleWithValueData> {
public:
    // The value at the last change.
    float lastValue = 0.0f;
    // Updates left of the pop; below 0 for the result's shake.
    float timer = 0.0f;
    // Phase of the four-step shake.
    int32_t vibrationStep = 0;
    // Phase of the flicker while the combo runs out.
    int32_t blinkTimer = 0;

protected:
    void internal_update(const GuiScaleWithValueData& data) override;

private:
    // Pushes the node along x so that its centre stays while the growth goes from h0 to h1.
    void compensate_anchor(const GuiScaleWithValueData& data, float h0, float h1) const;
};
KEX_SUBCLASS(GuiScaleWithValueInstance, GuiComponentInstanceBase<GuiScaleWithValueData>, 63)
