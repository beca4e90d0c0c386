/*
 * Builds the nodes and components that the layouts are assembled from, each call returning a new
 * shared object that the caller may go on adjusting. The text builders share one base, and the
 * larger groups put smaller nodes into a container in drawing order. Since a container's first
 * child draws on top, the full-screen and pop-up builders place the button hints at the front of
 * the list and the background at the back. Values that change while the game runs are not read
 * here: components attached to the nodes name the value to show, test or colour by.
 */
#include "data_folder/gui_nodes.h"

#include "data_folder/fonts.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/meta_font.h"

namespace gui_nodes {

// Base of the other text builders, so a change of font or alignment here reaches them too. The
// anchor of one half makes `position` the middle of the box: {960, 110} with an area of {1400, 90}
// covers x 260 to 1660 and y 65 to 155.
std::shared_ptr<GuiTextData> text(const char* name, const char* key, Vec2 position, Vec2 area)
{
    auto node = std::make_shared<GuiTextData>();
    node->name = name;
    node->text = key;
    node->font = AssetRef_s<MetaFont>(String(fonts::titleFontPath));
    node->position = position;
    node->textArea = area;
    node->anchor = {0.5f, 0.5f};
    node->align = TextAlignEnum::center;
    node->vAlign = TextVAlignEnum::middle;
    return node;
}

std::shared_ptr<GuiTextData> written(const char* name, Vec2 position, Vec2 area)
{
    auto node = text(name, "", position, area);
    node->wrap = true;
    return node;
}

// The value is bound through the node's component array. A caller that assigns a new array to the
// returned node drops this binding, so a further component has to be added beside it or put on a
// container around the node.
std::shared_ptr<GuiTextData> value_text(const char* name, GuiValueEnum value, Vec2 position, Vec2 area)
{
    auto node = text(name, "", position, area);
    auto setText = std::make_shared<GuiSetTextToValueData>();
    setText->value = value;
    node->componentArray = {setText};
    return node;
}

std::shared_ptr<GuiQuadData> quad(const char* name, Vec2 position, Vec2 size, Color_s color)
{
    auto node = std::make_shared<GuiQuadData>();
    node->name = name;
    node->position = position;
    node->size = size;
    node->color = color;
    return node;
}

std::shared_ptr<GuiQuadData> lit_plate(const char* name, Vec2 size)
{
    // Starts in the same blue as the unselected colour, so the plate looks the same before and
    // after the component first sets an unselected entry.
    auto plate = quad(name, {0, 0}, size, plateBlue);
    auto colour = std::make_shared<GuiSetColorIfMenuEntryIsSelectedData>();
    colour->selectedColor = highlightGold;
    colour->unselectedColor = plateBlue;
    colour->inactive = Color_s(70, 70, 80, 255);
    plate->componentArray = {colour};
    return plate;
}

std::shared_ptr<GuiContainerData> container(const char* name, std::vector<Node> children)
{
    auto node = std::make_shared<GuiContainerData>();
    node->name = name;
    node->childArray = Array<Node>::from(children);
    return node;
}

std::shared_ptr<GuiQuadData> backdrop(Color_s color)
{
    return quad("backdrop", {0, 0}, {1920, 1080}, color);
}

// Unlike the text builder, this leaves the anchor at its default, so `position` need not mean the
// sprite's middle. A caller wanting it centred sets the anchor itself.
std::shared_ptr<GuiSpriteData> sprite(const char* name, const char* spritePath, Vec2 position, Color_s color)
{
    auto node = std::make_shared<GuiSpriteData>();
    node->name = name;
    node->spriteRef = AssetRef_s<SpriteData>(String(spritePath));
    node->position = position;
    node->color = color;
    return node;
}

std::shared_ptr<GuiContainerData> entry_list(const char* name, const char* entryLayoutPath, int32_t subMenuId,
                                             Vec2 position, float spacing)
{
    auto list = std::make_shared<GuiOneChildByMenuEntryData>();
    list->guiNodeRef.set_Path(String(entryLayoutPath));
    list->subMenuId = subMenuId;
    list->extraSpacing = spacing;
    // The column starts without children of its own; the component names the layout to repeat for
    // the entries.
    auto column = container(name, {});
    column->position = position;
    column->componentArray = {list};
    return column;
}

std::shared_ptr<GuiContainerData> scrolling_entry_list(const char* name, const char* rowLayoutPath, Vec2 position,
                                                       Vec2 rowSize, float bottom)
{
    // The cast drops a row that fits only in part. With a list at y 240, a bottom of 1000 and rows
    // 100 high, 760 / 100 = 7.6 gives 7 rows, a view 700 high and a cursor travel of 5. The row
    // height must not be zero, and at least three rows must fit for that travel to stay above
    // zero.
    const auto rows = static_cast<int32_t>((bottom - position.y) / rowSize.y);
    auto list = std::make_shared<GuiOneScrollableChildByMenuEntryData>();
    list->guiNodeRef.set_Path(String(rowLayoutPath));
    // The cursor goes this far down before the rows move; the view holds two rows more.
    list->verticalElementCount = rows - 2;
    // A whole step a drawn frame: the rows move at once.
    list->scrollSpeed = 60;
    list->scrollCurveType = CurveKeyTypeEnum::linear;
    auto column = container(name, {});
    column->position = position;
    column->localSize = {rowSize.x, static_cast<float>(rows) * rowSize.y};
    column->componentArray = {list};
    return column;
}

std::shared_ptr<GuiContainerData> button_bar()
{
    // Each hint is its button's picture (or key cap), as tall as the text,
    // shown while the screen gives the hint a label, then the label from the
    // picture's right. The screens' labels are plain words ("Select") or
    // start with a "[0]" of their own; the picture beside them serves both,
    // so the label's text carries no picture.
    struct Hint {
        const char* name;
        GuiValueEnum value;
        ActionEnum action;
    };
    // Each line pairs the value holding a label with the action whose button is pictured. The two
    // must match, or a hint would show one button beside another's label.
    const Hint buttons[] = {{"button_a", GuiValueEnum::aMenuAction, ActionEnum::select},
                            {"button_b", GuiValueEnum::bMenuAction, ActionEnum::cancel},
                            {"button_x", GuiValueEnum::xMenuAction, ActionEnum::option1},
                            {"button_y", GuiValueEnum::yMenuAction, ActionEnum::option2}};
    constexpr float hintWidth = 440, lineHeight = 48;
    std::vector<Node> hints;
    // `x` is the middle of a hint 440 wide, and the step of 460 leaves a gap of 20. The middles
    // fall at 260, 720, 1180 and 1640, so the bar runs from 40 to 1860, with equal margins on a
    // width of 1920.
    float x = 260;
    for (const Hint& button : buttons) {
        auto face = std::make_shared<GuiButtonFaceData>();
        face->name = std::string(button.name) + "_picture";
        face->value = button.action;
        // Gives 0.375, which draws a picture 128 high at 48, the line height.
        face->scale = lineHeight / 128.0f;
        face->position = {x - hintWidth / 2 + lineHeight / 2, 1030};
        face->anchor = {0.5f, 0.5f};
        // The picture does not depend on the label's text by itself, so it needs this component to
        // vanish along with an unused hint.
        auto shown = std::make_shared<GuiHideIfFalseData>();
        shown->value = {button.value};
        face->componentArray = {shown};
        // For the first hint the picture spans 40 to 88, and the label is centred at 290 with a
        // width of 380, so it spans 100 to 480. That leaves 12 between them and ends the label at
        // the hint's right edge.
        auto label = value_text(button.name, button.value, {x + lineHeight * 0.625f, 1030},
                                {hintWidth - lineHeight * 1.25f, lineHeight});
        label->align = TextAlignEnum::left;
        hints.push_back(face);
        hints.push_back(label);
        x += 460;
    }
    return container("BUTTONS", hints);
}

std::shared_ptr<GuiContainerData> screen(const char* name, std::vector<Node> children)
{
    // The order matters: the bar goes in front to draw over the children, and the opaque backdrop
    // goes last, since anywhere earlier it would cover the nodes after it.
    children.insert(children.begin(), button_bar());
    children.push_back(backdrop(screenBlue));
    auto node = container(name, std::move(children));
    node->localSize = {1920, 1080};
    return node;
}

std::shared_ptr<GuiContainerData> popup(const char* name, Vec2 panelSize, std::vector<Node> children)
{
    // Its own hints replace those of the screen behind: an opaque strip
    // under its button bar hides the other bar, which stands in the same place.
    children.insert(children.begin(), quad("hint_strip", {0, buttonStripTop}, {1920, 1080 - buttonStripTop}, screenBlue));
    // Inserted after the strip so that it lands before it in the list: bar, strip, the caller's
    // children, panel, shade. Swapping the two insertions would put the strip over the hints.
    children.insert(children.begin(), button_bar());
    // Centres the panel: a size of {1200, 600} starts at {360, 240} and ends at {1560, 840}. A
    // panel up to 920 high stays clear of the strip at 1000.
    const Vec2 corner = {(1920 - panelSize.x) / 2, (1080 - panelSize.y) / 2};
    // The panel is opaque, so its text never mixes with the screen's behind;
    // the shade around it leaves the game or the menu in sight.
    children.push_back(quad("panel", corner, panelSize, Color_s(40, 48, 96, 255)));
    // Last in the list, so it darkens what lies behind the pop-up but not the panel. An alpha of
    // 128 out of 255 lets about half of the background through.
    children.push_back(quad("shade", {0, 0}, {1920, 1080}, Color_s(0, 0, 0, 128)));
    auto node = container(name, std::move(children));
    node->localSize = {1920, 1080};
    return node;
}

std::vector<Node> headings()
{
    // The title's box ends at y 155 and the subtitle's runs from 162 to 218, so the two do not
    // overlap and both end above 240.
    return {value_text("title", GuiValueEnum::menuTitle, {960, 110}, {1400, 90}),
            value_text("subtitle", GuiValueEnum::menuSubTitle, {960, 190}, {1400, 56})};
}

std::shared_ptr<GuiComponentData> hide_if_false(GuiValueEnum value)
{
    auto hide = std::make_shared<GuiHideIfFalseData>();
    hide->value = Array<GuiValueEnum>{value};
    return hide;
}

std::shared_ptr<GuiComponentData> hide_if_true(std::vector<GuiValueEnum> values)
{
    auto hide = std::make_shared<GuiHideIftrueData>();
    hide->value = Array<GuiValueEnum>::from(values);
    return hide;
}

std::shared_ptr<GuiComponentData> hide_if_under(GuiValueEnum value, float least)
{
    auto hide = std::make_shared<GuiHideIfValueData>();
    // Fills in the condition that a new component already holds at index 0 instead of adding one.
    // The test is strict: with `least` at 2, a value of 1 hides the node and a value of 2 shows
    // it.
    hide->conditionArray[0]->value1 = value;
    hide->conditionArray[0]->condition = GuiHideIfValueData::ConditionEnum::under;
    hide->conditionArray[0]->value2 = least;
    return hide;
}

std::shared_ptr<SpriteData> white_sprite(int32_t width, int32_t height)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(whiteTexturePath));
    // The quad covers the sprite's whole size, so both must come from the same width and height
    // for the tint to fill it edge to edge.
    quad.destinationRect = {0, 0, width, height};
    sprite->quadArray = Array<SpriteData::Quad_s>{quad};
    return sprite;
}

}  // namespace gui_nodes
