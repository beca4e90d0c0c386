#pragma once
// The run-time kinds that decide whether their node shows. Each writes the
// node's hidden flag in its update; a hidden node still updates but draws
// nothing. On one node the components run in list order: every kind here
// assigns the flag (the last one decides) except GuiHideIfValue, which ORs
// into it, and GuiHideIfVisible, which does nothing on a hidden node; a kind
// whose context is missing leaves the flag as it is unless it says
// otherwise. GuiHideIfVisible sees the flags of nodes updated earlier in the
// pass and the cleared flag of nodes still to come.
//
// GuiShowOnEvent shows its node while its timer (seconds of HUD time, the
// view's hudDt, 0 while paused) runs: restarted on every update that finds
// its event in the view's list, to (displayTime + f x displayTimeAddedMax) /
// 60 with f the value over addedValueAtMaxAdddedTime clamped to 0..1. With
// a divisor of 0 a positive value gives the whole extra time and any other
// none, so the timer is never NaN.
//
// Main thread only; nothing allocates.

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_visibility_components.h"

class GuiHideIfNotSelectedInstance : public GuiComponentInstanceBase<GuiHideIfNotSelectedData> {
protected:
    void internal_update(const GuiHideIfNotSelectedData& data) override;
};
KEX_SUBCLASS(GuiHideIfNotSelectedInstance, GuiComponentInstanceBase<GuiHideIfNotSelectedData>, 7)

class GuiHideIfNotCharacterValidatedInstance : public GuiComponentInstanceBase<GuiHideIfNotCharacterValidatedData> {
protected:
    void internal_update(const GuiHideIfNotCharacterValidatedData& data) override;
};
KEX_SUBCLASS(GuiHideIfNotCharacterValidatedInstance, GuiComponentInstanceBase<GuiHideIfNotCharacterValidatedData>, 9)

class GuiHideIfInstance : public GuiComponentInstanceBase<GuiHideIfData> {
protected:
    void internal_update(const GuiHideIfData& data) override;
};
KEX_SUBCLASS(GuiHideIfInstance, GuiComponentInstanceBase<GuiHideIfData>, 11)

class GuiHideIfUnassignedInstance : public GuiComponentInstanceBase<GuiHideIfUnassignedData> {
protected:
    void internal_update(const GuiHideIfUnassignedData& data) override;
};
KEX_SUBCLASS(GuiHideIfUnassignedInstance, GuiComponentInstanceBase<GuiHideIfUnassignedData>, 24)

class GuiHideIfTrueInstance : public GuiComponentInstanceBase<GuiHideIftrueData> {
protected:
    void internal_update(const GuiHideIftrueData& data) override;
};
KEX_SUBCLASS(GuiHideIfTrueInstance, GuiComponentInstanceBase<GuiHideIftrueData>, 29)

class GuiHideIfNotValidatedInstance : public GuiComponentInstanceBase<GuiHideIfNotValidatedData> {
protected:
    void internal_update(const GuiHideIfNotValidatedData& data) override;
};
KEX_SUBCLASS(GuiHideIfNotValidatedInstance, GuiComponentInstanceBase<GuiHideIfNotValidatedData>, 31)

class GuiHideIfFalseInstance : public GuiComponentInstanceBase<GuiHideIfFalseData> {
protected:
    void internal_update(const GuiHideIfFalseData& data) override;
};
KEX_SUBCLASS(GuiHideIfFalseInstance, GuiComponentInstanceBase<GuiHideIfFalseData>, 34)

class GuiShowOnEventInstance : public GuiComponentInstanceBase<GuiShowOnEventData> {
public:
    // Seconds of display left.
    float timer = 0.0f;

protected:
    void internal_update(const GuiShowOnEventData& data) override;
};
KEX_SUBCLASS(GuiShowOnEventInstance, GuiComponentInstanceBase<GuiShowOnEventData>, 64)

class GuiHideIfVisibleInstance : public GuiComponentInstanceBase<GuiHideIfVisibleData> {
protected:
    void internal_update(const GuiHideIfVisibleData& data) override;
};
KEX_SUBCLASS(GuiHideIfVisibleInstance, GuiComponentInstanceBase<GuiHideIfVisibleData>, 65)

class GuiHideIfValueInstance : public GuiComponentInstanceBase<GuiHideIfValueData> {
protected:
    void internal_update(const GuiHideIfValueData& data) override;
};
KEX_SUBCLASS(GuiHideIfValueInstance, GuiComponentInstanceBase<GuiHideIfValueData>, 73)
