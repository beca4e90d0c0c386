#pragma once
// The root of the GUI node records, and the top-level record of every GUI
// layout asset (menus, the HUD, overlays, GUI cut-scenes). A node message
// holds exactly one kind part (the kind's members under the kind's field
// number, schema/gui/gui_node_kinds.h, gui_text_data.h, gui_cutscene_data.h)
// and then the members every node has. The kind part must come first: a
// message whose first field is a node member or an unused number, or that
// has no kind part, fails with "No parameterless constructor found for
// GuiNodeData". Two kind parts of unrelated kinds in one message are refused;
// a part of a derived kind (two-slice sprite, stage title) turns a node of
// its base kind into the derived one, keeping what was read.
//
// Field plan of the node message: 1 position, 2 name, 3 scale, 5 color,
// 9 componentArray, 10 anchor, 11 blendmode; kind parts 6, 7, 8, 14 and
// 16 to 22; 4, 12, 13, 15 and every number above 22 name nothing.

#include "core/array.h"
#include "core/color.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/blend_mode_enum.h"
#include "schema/gui/gui_component_data.h"

#include <memory>

class GuiNodeData {
public:
    virtual ~GuiNodeData() = 0;

    // Offset in the parent's space; the parent's scale applies to it.
    Vec2 position;
    // Uniform scale of the node and everything under it.
    float scale = 1.0f;
    // Multiplied into the colour inherited from the parent.
    Color_s color = Color_s::white;
    // `inherit` keeps the parent's mode.
    BlendModeEnum blendmode = BlendModeEnum::inherit;
    // How code finds the node among the descendants of a node.
    String name;
    // Behaviours of the node, in the order they run.
    Array<std::shared_ptr<GuiComponentData>> componentArray;
    // Pivot as a fraction of the node's local size.
    Vec2 anchor;
};
inline GuiNodeData::~GuiNodeData() = default;
KEX_CLASS(GuiNodeData,
    KEX_FIELD(1, position),
    KEX_FIELD(3, scale),
    KEX_FIELD(5, color),
    KEX_FIELD(11, blendmode),
    KEX_FIELD(2, name),
    KEX_FIELD(9, componentArray),
    KEX_FIELD(10, anchor),
    KEX_TYPE_LABEL("GUI"),
    KEX_PROTO_ROOT,
    KEX_STRICT_KINDS)
