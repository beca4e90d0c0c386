#pragma once
// The run-time kinds that move, turn, scale, mirror or clip their node. The
// update pass resets `_posOffset` before the components run; the kinds that
// set it (value offset, star marker, playfield height, player-count slot)
// replace it, the wiggle and the multi-select step add to it, so a node
// combining them lists the setting kinds first. `_rotation`, `_origin` and
// `_scale` are not reset: they keep the last value written.
//
// GuiWiggle follows the wall clock (wiggles of one frequency move in phase);
// a frequency that is not a number, not positive or above ten million per
// second has no period of a tick or more and adds nothing. GuiSpinner turns
// once per draw of its node; the sprite kinds read the new angle at once.
// GuiScissor ends the GUI batch before its node draws, begins it again in
// immediate mode with scissor testing on the node's rectangle (clipped to the
// viewport: a rectangle outside it, or of negative size, draws nothing) and
// restores the device's rectangle and the standard batch after the subtree.
// A child that restarts the batch for its blend mode ends the clipping for
// the rest of the subtree, and the clipping state is not recorded as the
// batch's blending.
//
// Main thread only; nothing allocates.

#include "core/framework_math.h"
#include "core/record.h"
#include "framework/framework_states.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"

#include <array>
#include <memory>

class GuiScissorInstance : public GuiComponentInstanceBase<GuiScissorData> {
public:
    // No culling, scissor test on.
    std::shared_ptr<fna::RasterizerState> _rasterizerState = clipping_state();
    // The device's rectangle before the pre-draw.
    fna::Rectangle currentRect;

    static const std::shared_ptr<fna::RasterizerState>& clipping_state();

protected:
    void internal_predraw(const GuiScissorData* data, const DrawingContext_s& context) override;
    void internal_postdraw(const GuiScissorData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiScissorInstance, GuiComponentInstanceBase<GuiScissorData>, 21)

class GuiSpinnerInstance : public GuiComponentInstanceBase<GuiSpinnerData> {
public:
    // Accumulated angle, radians.
    float _rotation = 0.0f;

protected:
    void internal_predraw(const GuiSpinnerData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiSpinnerInstance, GuiComponentInstanceBase<GuiSpinnerData>, 27)

class GuiXOffsetWithStarIdInstance : public GuiComponentInstanceBase<GuiXOffsetWithStarIdData> {
protected:
    void internal_update(const GuiXOffsetWithStarIdData& data) override;
};
KEX_SUBCLASS(GuiXOffsetWithStarIdInstance, GuiComponentInstanceBase<GuiXOffsetWithStarIdData>, 36)

class GuiSetPositionWithPlayerCountInstance : public GuiComponentInstanceBase<GuiSetPositionWithPlayerCountData> {
public:
    // The x position of each slot for 2, 3 and 4 players.
    std::array<std::array<float, 4>, 3> positionArray{{{-400.0f, 400.0f}, {-500.0f, 0.0f, 500.0f},
                                                        {-595.0f, -198.0f, 199.0f, 596.0f}}};
    // Starts off screen.
    float currentPosition = 1300.0f;
    float targetPosition = 0.0f;
    // The x offset of a slot beyond the player count.
    static constexpr float offScreenOffset = 1300.0f;

    float position(int32_t playerId) const;

protected:
    void internal_update(const GuiSetPositionWithPlayerCountData& data) override;
};
KEX_SUBCLASS(GuiSetPositionWithPlayerCountInstance, GuiComponentInstanceBase<GuiSetPositionWithPlayerCountData>, 54)

class GuiYOffsetToPlayfieldInstance : public GuiComponentInstanceBase<GuiYOffsetToPlayfieldData> {
protected:
    void internal_update(const GuiYOffsetToPlayfieldData& data) override;
};
KEX_SUBCLASS(GuiYOffsetToPlayfieldInstance, GuiComponentInstanceBase<GuiYOffsetToPlayfieldData>, 62)

class GuiOffsetWithValueInstance : public GuiComponentInstanceBase<GuiOffsetWithValueData> {
protected:
    void internal_update(const GuiOffsetWithValueData& data) override;
};
KEX_SUBCLASS(GuiOffsetWithValueInstance, GuiComponentInstanceBase<GuiOffsetWithValueData>, 69)

class GuiSetOffsetWithMultiSelectInstance : public GuiComponentInstanceBase<GuiSetOffsetWithMultiSelectData> {
public:
    float smoothing = 0.0f;

protected:
    void internal_update(const GuiSetOffsetWithMultiSelectData& data) override;
};
KEX_SUBCLASS(GuiSetOffsetWithMultiSelectInstance, GuiComponentInstanceBase<GuiSetOffsetWithMultiSelectData>, 70)

class GuiWiggleInstance : public GuiComponentInstanceBase<GuiWiggleData> {
protected:
    void internal_update(const GuiWiggleData& data) override;
};
KEX_SUBCLASS(GuiWiggleInstance, GuiComponentInstanceBase<GuiWiggleData>, 74)

class GuiSetSpriteRorateAlphaInstance : public GuiComponentInstanceBase<GuiSetSpriteRorateAlphaData> {
public:
    float _rotation = 0.0f;

protected:
    void internal_update(const GuiSetSpriteRorateAlphaData& data) override;
};
KEX_SUBCLASS(GuiSetSpriteRorateAlphaInstance, GuiComponentInstanceBase<GuiSetSpriteRorateAlphaData>, 84)

class GuiSetScaleIn4PInstance : public GuiComponentInstanceBase<GuiSetScaleIn4PData> {
protected:
    void internal_update(const GuiSetScaleIn4PData& data) override;
};
KEX_SUBCLASS(GuiSetScaleIn4PInstance, GuiComponentInstanceBase<GuiSetScaleIn4PData>, 85)

class GuiFlipXInstance : public GuiComponentInstanceBase<GuiFlipXData> {
protected:
    void internal_update(const GuiFlipXData& data) override;
};
KEX_SUBCLASS(GuiFlipXInstance, GuiComponentInstanceBase<GuiFlipXData>, 86)
