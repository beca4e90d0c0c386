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
// A text the screen or the view writes itself, wrapped in its box.
std::shared_ptr<GuiTextData> written(const char* name, Vec2 position, Vec2 area);
// A text showing a value the screen sets (a menu entry's text, a score...).
std::shared_ptr<GuiTextData> value_text(const char* name, GuiValueEnum value, Vec2 position, Vec2 area);
// A plain coloured rectangle.
std::shared_ptr<GuiQuadData> quad(const char* name, Vec2 position, Vec2 size, Color_s color);
// The plate under a menu entry of `size` at its entry's origin, gold while
// its entry is under the cursor, dimmed while it is locked.
std::shared_ptr<GuiQuadData> lit_plate(const char* name, Vec2 size);
// A group; the first child draws last, on top.
std::shared_ptr<GuiContainerData> container(const char* name, std::vector<Node> children);
// The full-screen backdrop every screen of ours draws under the rest.
std::shared_ptr<GuiQuadData> backdrop(Color_s color);
// A sprite node drawing `sprite`.
std::shared_ptr<GuiSpriteData> sprite(const char* name, const char* spritePath, Vec2 position, Color_s color);
// A column (or row) at `position` with one child of the layout at
// `entryLayoutPath` per entry of the screen's sub-menu `subMenuId`.
std::shared_ptr<GuiContainerData> entry_list(const char* name, const char* entryLayoutPath, int32_t subMenuId,
                                             Vec2 position, float spacing = 8);
// Where the strip of button hints starts: the lists of a screen end above it.
inline constexpr float buttonStripTop = 1000;
// A column at `position` with one row of the layout at `rowLayoutPath` (of
// `rowSize`, the gap to the next row included) per entry of the screen,
// showing the rows that fit above `bottom` and scrolled with the cursor.
std::shared_ptr<GuiContainerData> scrolling_entry_list(const char* name, const char* rowLayoutPath, Vec2 position,
                                                       Vec2 rowSize, float bottom = buttonStripTop);
// The strip of button hints along the bottom: the labels the screen gives
// its select, back and two extra buttons, each hidden by the screen leaving
// it empty.
std::shared_ptr<GuiContainerData> button_bar();
// A full screen: the button bar on top of `children` (the first on top)
// over the backdrop.
std::shared_ptr<GuiContainerData> screen(const char* name, std::vector<Node> children);
// A pop-up over whatever is behind it: the button bar and `children` on a
// panel of `panelSize`, opaque, in the middle of a darkening shade; its
// button bar stands on an opaque strip that hides the bar behind.
std::shared_ptr<GuiContainerData> popup(const char* name, Vec2 panelSize, std::vector<Node> children);
// The screen's title and, under it, its subtitle (empty on screens without
// one), above the top of every list (y 240).
std::vector<Node> headings();
// Hides its node while `value` is false.
std::shared_ptr<GuiComponentData> hide_if_false(GuiValueEnum value);
// Hides its node while one of `values` is true.
std::shared_ptr<GuiComponentData> hide_if_true(std::vector<GuiValueEnum> values);
// Hides its node while the number `value` is below `least`.
std::shared_ptr<GuiComponentData> hide_if_under(GuiValueEnum value, float least);

// A sprite of one quad of the layouts' white texture, tinted by whatever draws it.
std::shared_ptr<SpriteData> white_sprite(int32_t width, int32_t height);

// The texture white sprites draw.
inline constexpr const char* whiteTexturePath = "GUI/Textures/TitleWhite";
// The sample layouts' colours.
inline const Color_s screenBlue(24, 28, 64, 255);
inline const Color_s plateBlue(40, 48, 96, 255);
inline const Color_s highlightGold(255, 200, 40, 255);

}  // namespace gui_nodes
