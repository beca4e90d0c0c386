// The credits: the screen lays the text tables' "CREDITS_SECTION_*" texts
// out with copies of the template texts and scrolls them up the screen.

#include "data_folder/gui_layout_families.h"
#include "data_folder/gui_nodes.h"
#include "schema/gui/gui_text_components.h"

namespace gui_layouts {
namespace {

using namespace gui_nodes;

// A template: the text is the screen's, the size and the look are ours.
Node credits_template(const char* name, float scale, float width, Color_s color)
{
    auto node = text(name, "", {0, 0}, {width, 2000});
    node->translate = false;
    node->scale = scale;
    node->color = color;
    node->wrap = true;
    return node;
}

Node credits_layout()
{
    auto credits = container("credits", {});
    credits->position = {960, 1100};
    credits->componentArray = {std::make_shared<GuiMultiTextData>()};
    const Color_s gold = highlightGold;
    const Color_s white = Color_s::white;
    return screen("credits_screen", {credits,
                                     credits_template("HEADER", 1.5f, 1200, gold),
                                     credits_template("TITLE", 1.0f, 1000, gold),
                                     credits_template("TEXT", 1.0f, 1000, white),
                                     credits_template("TITLE_1LINE", 1.0f, 600, gold),
                                     credits_template("TEXT_1LINE", 1.0f, 600, white),
                                     credits_template("TITLE_WIDE", 1.0f, 1600, gold),
                                     credits_template("TEXT_WIDE", 1.0f, 1600, white)});
}

}  // namespace

void add_credits_layout(data_folder::FolderContents& contents, GlobalAssetsData& globals)
{
    contents.add<GuiNodeData>(globals.guiCredits.Path().str(), credits_layout());
}

}  // namespace gui_layouts
