#pragma once
// The run-time kinds that turn values into places along a bar: the tweened
// cursor of the binding context (the lagging part of a life bar, which waits
// `preTweenDelay` updates after a triggering HUD event, then follows the value
// eased or at a constant speed, jumps when the context shows another
// character and stands still while the pause stack holds a screen), the
// falling chunk of lost banked life, a sprite's fill range, a node's time,
// and the time of a cut-scene node: stepped one frame per update toward the
// key a value selects (after one jump to the first key), or held at the
// frame a value gives. The cut-scene kinds act only on a node that is
// exactly a GuiCutsceneInstance and pause its own clock. Their timers count
// updates.
//
// Main thread only; nothing allocates.

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"

#include <cstdint>

class Character;

class GuiSetSpriteFillInstance : public GuiComponentInstanceBase<GuiSetSpriteFillData> {
protected:
    void internal_update(const GuiSetSpriteFillData& data) override;
};
KEX_SUBCLASS(GuiSetSpriteFillInstance, GuiComponentInstanceBase<GuiSetSpriteFillData>, 3)

class GuiSetTweenCursorInstance : public GuiComponentInstanceBase<GuiSetTweenCursorData> {
public:
    // The context's character on the previous update (compared, never followed).
    const Character* lastValidator = nullptr;
    // The followed value as shown.
    float lastValue = 0.0f;
    // Updates of wait left.
    int32_t timer = 0;

protected:
    void internal_update(const GuiSetTweenCursorData& data) override;
};
KEX_SUBCLASS(GuiSetTweenCursorInstance, GuiComponentInstanceBase<GuiSetTweenCursorData>, 13)

class GuiSetBlockFallInstance : public GuiComponentInstanceBase<GuiSetBlockFallData> {
public:
    // The banked-life value of the previous change.
    float lastValue = 0.0f;
    // The banked-life value before the last loss.
    float chunkValue = 0.0f;
    // Updates of fall left.
    int32_t timer = 0;
    // Banked life exceeded life on the previous update.
    bool hasBankedLife = false;

protected:
    void internal_update(const GuiSetBlockFallData& data) override;
};
KEX_SUBCLASS(GuiSetBlockFallInstance, GuiComponentInstanceBase<GuiSetBlockFallData>, 14)

class GuiSetTimerInstance : public GuiComponentInstanceBase<GuiSetTimerData> {
protected:
    void internal_update(const GuiSetTimerData& data) override;
};
KEX_SUBCLASS(GuiSetTimerInstance, GuiComponentInstanceBase<GuiSetTimerData>, 16)

// A key index that is negative or outside stateKeyArray leaves the cut-scene
// paused where it is.
class GuiPlayToKeyInstance : public GuiComponentInstanceBase<GuiPlayToKeyData> {
public:
    // The first key has been jumped to.
    bool inited = false;

protected:
    void internal_update(const GuiPlayToKeyData& data) override;
};
KEX_SUBCLASS(GuiPlayToKeyInstance, GuiComponentInstanceBase<GuiPlayToKeyData>, 75)

// Sets the time when its node draws, after the cut-scene has drawn itself,
// so the frame shows from the cut-scene's next update.
class GuiSetCutsceneFrameInstance : public GuiComponentInstanceBase<GuiSetCutsceneFrameData> {
protected:
    void internal_draw(const GuiSetCutsceneFrameData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiSetCutsceneFrameInstance, GuiComponentInstanceBase<GuiSetCutsceneFrameData>, 61)
