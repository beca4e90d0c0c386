// The two text components: drawing a subtree in a menu entry's language,
// and a list of node instances drawn at their own positions.
#include "gui/gui_component_instances.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_tree.h"
#include "framework/global_content.h"
#include "gui/menu_entry.h"
#include "schema/display_language.h"
#include "support/dejavu_fonts.h"
#include "gui_text_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The code is fixed at construction, so two entries of this one type can stand for two languages.
class LanguageEntry final : public MenuEntry {
public:
    explicit LanguageEntry(const char* code_) : code(code_) {}
    String language_code() const override { return code; }
    String code;
};

// The position in the list is what matters: gui_context::menuEntryId 0 stands for the ja entry and
// 1 for the ru entry.
class LanguageMenu final : public GuiScreen {
public:
    bool is_menu_screen() const override { return true; }
    const List<std::shared_ptr<MenuEntry>>* menuEntryList() const override { return &entries; }
    List<std::shared_ptr<MenuEntry>> entries{std::make_shared<LanguageEntry>("ja"), std::make_shared<LanguageEntry>("ru")};
};

class GuiTextComponents : public GuiTextFixture {
protected:
    void SetUp() override
    {
        GuiTextFixture::SetUp();
        // A skip in the base only returns from the base's SetUp. Without this check the lines
        // below would go on and read fontArray[0] from a list that may still be empty.
        if (IsSkipped()) return;
        ASSERT_TRUE(dejavu::copy_into(data_folder(), "DejaVuSansMono.ttf"));
        auto ja = std::make_shared<MetaFont::LocalFont_s>();
        ja->languageCodes = "ja";
        ja->ttfPath = "DejaVuSansMono.ttf";
        ja->ttfPointSize = 20.0f;
        // The ja entry goes first and the fixture's entry, which names no language, stays behind
        // it as the fallback. Japanese therefore gets the Mono face and Russian the plain one.
        font->fontArray = {ja, font->fontArray[0]};
        // Each table gives TITLE a different value, so the string found in the cache tells which
        // table was used.
        root.add_texts("ja", {{"TITLE", "nihongo"}});
        root.add_texts("ru", {{"TITLE", "russkiy"}});
        root.add_texts("en", {{"TITLE", "english"}});
        gui_context::gameScreen = &menu;
    }
    void TearDown() override
    {
        // gameScreen points into this fixture, so it has to be cleared before the fixture and its
        // menu are destroyed.
        gui_context::gameScreen = nullptr;
        gui_context::menuEntryId = 0;
        GuiTextFixture::TearDown();
    }
    LanguageMenu menu;
};

TEST_F(GuiTextComponents, ALanguageMenuEntryDrawsInItsOwnLanguageAndTheSettingStays)
{
    auto text = text_node("TITLE");
    auto forced = std::make_shared<GuiForceTextLanguageData>();
    auto node = GuiDrawFixture::container("entry", {text});
    node->componentArray = {forced};
    std::shared_ptr<GuiNodeInstance> instance;
    for (int32_t entry : {0, 1}) {
        // As a menu screen and its list set them before each entry's update
        // (each draw pass starts with no screen).
        gui_context::gameScreen = &menu;
        gui_context::menuEntryId = entry;
        // The instance made for entry 0 is passed back in for entry 1, so the second text must
        // follow the entry and not what the first pass left in the node.
        instance = draw(node, {1, 1}, instance);
    }
    ASSERT_EQ(text_texture_cache::cache.Count(), 2);
    std::vector<std::string> shown;
    std::vector<std::string> faces;
    for (const auto& [key, proxy] : text_texture_cache::cache) {
        shown.push_back(std::string(key.text.view_or_empty()));
        faces.push_back(std::filesystem::path(std::string(key.fontDef.filePath.view_or_empty())).filename().string());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"nihongo", "russkiy"}));
    EXPECT_EQ(faces, (std::vector<std::string>{"DejaVuSansMono.ttf", "DejaVuSans.ttf"}));
    EXPECT_EQ(program::config->currentLanguage, "en");
    EXPECT_EQ(display_language::current(), "en");
}

TEST_F(GuiTextComponents, AForcedLanguageEndsWithItsNodeEvenWhenTheDrawThrows)
{
    // No asset is installed under this font path, which is what makes the draw throw while the
    // language component is in effect.
    auto text = text_node("TITLE", {512, 64}, "no/such/font");
    auto node = GuiDrawFixture::container("entry", {text});
    node->componentArray = {std::make_shared<GuiForceTextLanguageData>()};
    EXPECT_ANY_THROW(draw(node));
    // The exception left draw() before its End, so the batch is still begun and must be closed
    // here for later use.
    global_content::spriteBatch->End();
    EXPECT_EQ(display_language::current(), "en");
}

TEST_F(GuiTextComponents, MultiTextInstancesDrawAtTheirOwnPositions)
{
    auto holder = GuiDrawFixture::container("holder", {});
    holder->componentArray = {std::make_shared<GuiMultiTextData>()};
    // This first draw only makes the holder's instance tree, so that the component can be found
    // and given its nodes by hand.
    const auto made = draw(holder);
    auto* multi = made->find_component<GuiMultiTextInstance>();
    ASSERT_NE(multi, nullptr);
    std::shared_ptr<GuiNodeInstance> first;
    std::shared_ptr<GuiNodeInstance> second;
    update_root(quad("first", {0, 0}, {10, 10}), first);
    update_root(quad("second", {0, 0}, {10, 10}), second);
    multi->instanceArray = {first, second};
    multi->instancePosArray = {Vec2(0, 0), Vec2(0, 100)};
    mark();
    draw(holder, {0.5f, 0.5f}, made, {40, 20});
    const std::vector<BatchQuad> drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].left, 40);
    EXPECT_EQ(drawn[0].top, 20);
    // Offsets are scaled, then added to the holder's position: 20 + 100 x 0.5 = 70. The height of
    // 10 likewise becomes 5.
    EXPECT_EQ(drawn[1].top, 70);
    EXPECT_EQ(drawn[1].bottom - drawn[1].top, 5);
}

}  // namespace
