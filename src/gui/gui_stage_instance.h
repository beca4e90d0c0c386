#pragma once
// GuiStageInstance: the stage title. Its caption is the data's text looked
// up and formatted with the stage number ("{0}"): in a campaign or
// challenge run the stage + 1 (no number for tier 1; in the demo
// configuration 1, 6 and 3 for tiers 0, 1 and 2), in survival the level + 1,
// else 0; "no text!" without a text. Drawn letter by letter with the bitmap
// font of the font asset, each letter at the same advance (the caption's
// measured width / its letter count): the letters fly in while the node's
// time runs from 0 to 0.5 and out from 0.5 to 1 in the data's styles,
// resting while |2 time - 1| is within `pause`. Without a text, or without
// a bitmap font, nothing is drawn; characters the font lacks are skipped.
//
// Main thread only.

#include "gui/gui_text_instance.h"

class GuiStageInstance final : public GuiTextInstance {
public:
    const GuiStageData& StageData() const { return static_cast<const GuiStageData&>(*_data); }
    String get_LocalizedText() override;
    Vec2 LocalSize() const override;

    // Where letter i of n sits before scaling (relative to the node), at the
    // node's time under the data's styles; w is the letter advance.
    static Vec2 letter_offset(const GuiStageData& data, float time, int32_t i, int32_t n, float w);

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiStageData>(data); }
};
KEX_SUBCLASS(GuiStageInstance, GuiTextInstance, 13)
