#pragma once
// GuiTextFixture: text nodes drawn on the recording device. The data folder
// is one folder for the whole test binary holding DejaVuSans.ttf (font
// paths are remembered per relative path for the process), the font asset
// "font" names it at 32 points for every language, "bitmap" is a bitmap
// font asset (a monospace SpriteFont: ' ' and a to z, 8 pixels a letter, 10
// a line, no default character), the text cache starts empty and the "en"
// table holds BTN_BACK = "Back". Tests without the fonts skip.

#include "gui/gui_text_instance.h"
#include "gui/text_texture_cache.h"
#include "gui_draw_fixture.h"
#include "schema/gui/gui_text_data.h"

#include <memory>
#include <string>

class GuiTextFixture : public GuiDrawFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A text node of the TrueType font with the given text (a key unless
    // translate is turned off) in a box of the given size.
    static std::shared_ptr<GuiTextData> text_node(const std::string& text, Vec2 area = {512, 64},
                                                  const std::string& font = "font");
    // Makes (unless given) and updates the node's tree, then draws it at
    // the position with the given scale in a batch of its own; returns the
    // tree.
    std::shared_ptr<GuiNodeInstance> draw(const std::shared_ptr<GuiNodeData>& data, Vec2 scale = {1, 1},
                                          std::shared_ptr<GuiNodeInstance> instance = nullptr, Vec2 position = {0, 0});
    // The quads drawn through the text shader since the last mark.
    std::vector<BatchQuad> text_quads() const;

    std::shared_ptr<MetaFont> font = std::make_shared<MetaFont>();
    std::shared_ptr<fna::SpriteFont> bitmapFont;
    static std::string data_folder();
};
