#pragma once
// Small builders of GUI layout nodes, shared by the sample game's layouts:
// each makes one node with the members a layout of ours sets, the rest at
// their defaults. Positions and sizes are in the 1920x1080 layout space.
//
// Needs the record model installed. Threads: any.

#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/sprite_data.h"

#include <memory>
#include <vector>

namespace gui_nodes {

using Node = std::shared_ptr<GuiNodeData>;

// A text of the game's text tables (`key` is its text id), centred in
// `area` around `position`, in the sample font.
std::shared_ptr<GuiTextData> text(const char* name, const char* key, Vec2 position, Vec2 area);
// A text showing a value the screen sets (a menu entry's text, a score...).
std::shared_ptr<GuiTextData> value_text(const char* name, GuiValueEnum value, Vec2 position, Vec2 area);
// A plain coloured rectangle.
std::shared_ptr<GuiQuadData> quad(const char* name, Vec2 position, Vec2 size, Color_s color);
// A group; the first child draws last, on top.
std::shared_ptr<GuiContainerData> container(const char* name, std::vector<Node> children);
// The full-screen backdrop every screen of ours draws under the rest.
std::shared_ptr<GuiQuadData> backdrop(Color_s color);
// A sprite of one quad of the layouts' white texture, tinted by whatever draws it.
std::shared_ptr<SpriteData> white_sprite(int32_t width, int32_t height);

// The texture white sprites draw.
inline constexpr const char* whiteTexturePath = "GUI/Textures/TitleWhite";

}  // namespace gui_nodes
