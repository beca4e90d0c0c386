#pragma once
// The run-time kinds that choose their node's colour from a game or menu
// state: they set the colour override (`_overrideColor`, `_color`), which
// the update pass clears on every node while `_color` keeps its last value,
// so a kind that sets the override without a colour shows the previous one.
// Indices out of range (entry, tier, player colour, star) leave the node as
// it was; the controller colour clamps its index instead. GuiSetColor only
// clears the override in its draw (later draws before the next update show
// the data colour) and never applies its `value`.
//
// Main thread only; nothing allocates beyond the screens' player lists.

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_color_components.h"

class GuiSetColorInstance : public GuiComponentInstanceBase<GuiSetColorData> {
protected:
    void internal_draw(const GuiSetColorData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiSetColorInstance, GuiComponentInstanceBase<GuiSetColorData>, 6)

class GuiColorSwitchInstance : public GuiComponentInstanceBase<GuiColorSwitchData> {
protected:
    void internal_update(const GuiColorSwitchData& data) override;
};
KEX_SUBCLASS(GuiColorSwitchInstance, GuiComponentInstanceBase<GuiColorSwitchData>, 25)

class GuiChallengeStarColorInstance : public GuiComponentInstanceBase<GuiChallengeStarColorData> {
protected:
    void internal_update(const GuiChallengeStarColorData& data) override;
};
KEX_SUBCLASS(GuiChallengeStarColorInstance, GuiComponentInstanceBase<GuiChallengeStarColorData>, 37)

class GuiSetColorIfSelectedInstance : public GuiComponentInstanceBase<GuiSetColorIfSelectedData> {
protected:
    void internal_update(const GuiSetColorIfSelectedData& data) override;
};
KEX_SUBCLASS(GuiSetColorIfSelectedInstance, GuiComponentInstanceBase<GuiSetColorIfSelectedData>, 45)

class GuiSetColorIfMenuEntryIsSelectedInstance : public GuiComponentInstanceBase<GuiSetColorIfMenuEntryIsSelectedData> {
protected:
    void internal_update(const GuiSetColorIfMenuEntryIsSelectedData& data) override;
};
KEX_SUBCLASS(GuiSetColorIfMenuEntryIsSelectedInstance, GuiComponentInstanceBase<GuiSetColorIfMenuEntryIsSelectedData>, 52)

class GuiSetColorToCharSelectionInstance : public GuiComponentInstanceBase<GuiSetColorToCharSelectionData> {
protected:
    void internal_update(const GuiSetColorToCharSelectionData& data) override;
};
KEX_SUBCLASS(GuiSetColorToCharSelectionInstance, GuiComponentInstanceBase<GuiSetColorToCharSelectionData>, 67)

class GuiSetColorToControllerInstance : public GuiComponentInstanceBase<GuiSetColorToControllerData> {
protected:
    void internal_update(const GuiSetColorToControllerData& data) override;
};
KEX_SUBCLASS(GuiSetColorToControllerInstance, GuiComponentInstanceBase<GuiSetColorToControllerData>, 81)

class GuiSetColorToBestComboInstance : public GuiComponentInstanceBase<GuiSetColorToBestComboData> {
protected:
    void internal_update(const GuiSetColorToBestComboData& data) override;
};
KEX_SUBCLASS(GuiSetColorToBestComboInstance, GuiComponentInstanceBase<GuiSetColorToBestComboData>, 91)
