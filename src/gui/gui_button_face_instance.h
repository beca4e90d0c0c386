#pragma once
// GuiButtonFaceInstance: which input triggers the data's action. With a pad
// button bound (or `_buttonOverride` set) and an icon for it, the icon at
// its own pixel size times the accumulated scale (the node's `_scale`
// counting twice; `size` only places the anchor), in the node's colour
// counted twice. Otherwise a key cap (the global assets' `guiButton_key`,
// a light cap) with the key's localised name on it in a dark legend colour, rendered through the
// text cache with the global key font, centred and middle-aligned in a box
// 0.85 x the face's width and twice its height, at 3 x the smaller scale x
// the font's point size, for "en". After a key cap the batch runs again
// without an effect, with the blend state it had. A text widens the key caps
// of its inline buttons to key_cap_width faces, so a long key name stays
// legible; a face node of its own keeps a square cap.
//
// Main thread only.

#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/game_pad_enums.h"
#include "schema/keyboard_key_enum.h"

class GuiButtonFaceInstance : public GuiNodeInstance {
public:
    GamePadButtonEnum _buttonOverride = GamePadButtonEnum::none;
    ActionEnum _actionOverride = ActionEnum::none;
    // How many faces' widths its key cap spans, its name's box with it (about the same centre).
    float _capWidth = 1.0f;

    const GuiButtonFaceData& Data() const { return static_cast<const GuiButtonFaceData&>(*_data); }
    Vec2 LocalSize() const override { return Data().size; }

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiButtonFaceData>(data); }

private:
    void draw_key_cap(DrawingContext_s context, KeyboardKeyEnum key);
};
KEX_SUBCLASS(GuiButtonFaceInstance, GuiNodeInstance, 19)

// The width, in faces' widths, of the key cap that a face of `action` shows
// (for controller -1): a key name of n characters takes n / 2 faces, never
// less than one; 1 when it shows a pad's button (or without global assets).
float key_cap_width(ActionEnum action, ButtonDisplayEnum display);
