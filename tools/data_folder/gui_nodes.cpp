#include "data_folder/gui_nodes.h"

#include "data_folder/fonts.h"
#include "schema/gui/gui_text_components.h"
#include "schema/meta_font.h"

namespace gui_nodes {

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

std::shared_ptr<SpriteData> white_sprite(int32_t width, int32_t height)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(whiteTexturePath));
    quad.destinationRect = {0, 0, width, height};
    sprite->quadArray = Array<SpriteData::Quad_s>{quad};
    return sprite;
}

}  // namespace gui_nodes
