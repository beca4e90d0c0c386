// The button face: a pad icon at its own size, or a key cap with the key's
// name rendered on it through the text shader.
#include "gui/gui_button_face_instance.h"
#include "framework/global_content.h"
#include "gui/blank_texture.h"
#include "gui/gui_context.h"
#include "gui_text_fixture.h"

#include <gtest/gtest.h>

namespace {

class GuiButtonFace : public GuiTextFixture {
protected:
    void SetUp() override
    {
        GuiTextFixture::SetUp();
        if (IsSkipped()) return;
        add_texture("icons.png", 64, 64);
        add_sprite("icon/a", 40, 30, "icons.png");
        add_sprite("icon/b", 20, 20, "icons.png");
        add_sprite("keycap", 100, 50, "icons.png");
        root.globals->guiButton_xb_A = AssetRef_s<SpriteData>(String("icon/a"));
        root.globals->guiButton_xb_B = AssetRef_s<SpriteData>(String("icon/b"));
        root.globals->guiButton_key = AssetRef_s<SpriteData>(String("keycap"));
        root.globals->guiKeyFont = AssetRef_s<MetaFont>(String("font"));
        root.add_texts("en", {{"KEYBOARDKEYENUM_ENTER", "Enter"}});
    }
    static std::shared_ptr<GuiButtonFaceData> face(ButtonDisplayEnum display, Vec2 size = {128, 128})
    {
        auto data = std::make_shared<GuiButtonFaceData>();
        data->value = ActionEnum::select;
        data->display = display;
        data->size = size;
        return data;
    }
};

TEST_F(GuiButtonFace, APadButtonShowsItsIconAtItsOwnSizeTimesTheScale)
{
    auto data = face(ButtonDisplayEnum::forceButton, {500, 500});
    auto node = draw(data);
    node->_scale = {1.5f, 1.5f};
    mark();
    draw(data, {2, 2}, node);
    const std::vector<BatchQuad> drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // The node's own scale counts twice: 40 x 2 x 1.5 x 1.5.
    EXPECT_FLOAT_EQ(drawn[0].right - drawn[0].left, 180.0f);
    EXPECT_FLOAT_EQ(drawn[0].bottom - drawn[0].top, 135.0f);
}

TEST_F(GuiButtonFace, AButtonOverrideWinsOverAKeyboardBinding)
{
    auto data = face(ButtonDisplayEnum::forceKeyboard);
    auto node = std::static_pointer_cast<GuiButtonFaceInstance>(draw(data));
    node->_buttonOverride = GamePadButtonEnum::B_Circle_A_RightButton;
    mark();
    draw(data, {1, 1}, node);
    const std::vector<BatchQuad> drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].right - drawn[0].left, 20.0f);
}

TEST_F(GuiButtonFace, AKeyCapShowsTheKeysNameCentredInADarkLegend)
{
    auto data = face(ButtonDisplayEnum::forceKeyboard, {100, 50});
    data->anchor = {0.5f, 0.5f};
    data->position = {300, 200};
    auto node = draw(data);
    mark();
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    const auto blending = gui_context::currentBlending;
    node->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
    // What follows draws normally.
    batch.Draw(blank_texture(), fna::Rectangle{0, 0, 4, 4}, fna::Color::White());
    batch.End();
    EXPECT_TRUE(backend->draws.back().effect.empty());
    EXPECT_EQ(gui_context::currentBlending, blending);
    std::vector<BatchQuad> drawn = quads();
    ASSERT_EQ(drawn.size(), 3u);
    const BatchQuad& cap = drawn[0];
    EXPECT_FLOAT_EQ(cap.left, 250.0f);
    EXPECT_FLOAT_EQ(cap.top, 175.0f);
    const std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 1u);
    // The name's box is 0.85 x the face's width and twice its height, on the same centre.
    EXPECT_FLOAT_EQ(text[0].left, 257.0f);  // 300 - 85 / 2, whole pixels
    EXPECT_FLOAT_EQ(text[0].right - text[0].left, 85.0f);
    EXPECT_FLOAT_EQ(text[0].top, 200.0f - 50.0f);
    EXPECT_FLOAT_EQ(text[0].bottom - text[0].top, 100.0f);
    EXPECT_EQ(text[0].color, (fna::Color{24, 24, 32, 255})) << "dark on the light cap";
    ASSERT_EQ(text_texture_cache::cache.Count(), 1);
    const auto& [key, proxy] = *text_texture_cache::cache.begin();
    EXPECT_EQ(key.text, "Enter");
    // 3 x 1 x 32 = 96 points render at 64 into a texture 64/96 of the box.
    EXPECT_EQ(key.pointSize, 8);
}

// A text widens the cap of a long key name by its characters (n / 2 faces,
// "Enter" two and a half), about the face's centre, and the name's box with it.
TEST_F(GuiButtonFace, AKeyCapWidenedForItsNameKeepsItsCentre)
{
    EXPECT_FLOAT_EQ(key_cap_width(ActionEnum::select, ButtonDisplayEnum::forceKeyboard), 2.5f);
    EXPECT_FLOAT_EQ(key_cap_width(ActionEnum::select, ButtonDisplayEnum::forceButton), 1.0f) << "the pad's A";
    auto data = face(ButtonDisplayEnum::forceKeyboard, {100, 50});
    data->anchor = {0.5f, 0.5f};
    data->position = {300, 200};
    auto node = std::static_pointer_cast<GuiButtonFaceInstance>(draw(data));
    node->_capWidth = 2.5f;
    mark();
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    node->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
    batch.End();
    const std::vector<BatchQuad> drawn = quads();
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].left, 175.0f);
    EXPECT_FLOAT_EQ(drawn[0].right - drawn[0].left, 250.0f);
    EXPECT_FLOAT_EQ(drawn[0].bottom - drawn[0].top, 50.0f);
    const std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_FLOAT_EQ(text[0].right - text[0].left, 212.0f);  // 85 x 2.5, whole pixels
    EXPECT_NEAR((text[0].left + text[0].right) / 2, 300.0f, 1.0f);
}

}  // namespace
