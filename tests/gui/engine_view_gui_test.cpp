// The GUI engine behind the gameplay view: the view's HUD asset becomes a
// real tree that the view's frame updates and draws, a layout that makes no
// tree leaves the view nothing to draw, and the nodes the view sets by name
// every frame follow the players' panels as they come and go; the texts the
// view sets by name (the survival level, a dispenser's bonus) are the ones
// its text nodes render.
#include "framework/framework_texture.h"
#include "framework/graphics_host.h"
#include "gui/engine_view_gui.h"
#include "gui_list_fixture.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_visibility_components.h"
#include "framework/data_folders.h"
#include "gui/text_texture_cache.h"
#include "schema/meta_font.h"
#include "support/cached_assets.h"
#include "support/dejavu_fonts.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the gameplay view with the engine GUI installed and judges it by what comes out: recorded
// sprite quads counted by colour, the view's HUD instance, or the texts in the text cache. The
// constructor installs the GUI, and each test then puts its own node data at "gui/hud" before its
// first draw_frame(), which is when the view builds and draws it. Assets live in a cache shared
// between tests, so whatever a test puts there has to be dropped again, by the destructor for the
// common paths and by the test itself for the others.
class EngineBehindTheView : public ViewFixture {
protected:
    EngineBehindTheView()
    {
        auto blank = std::make_shared<TextureProxy>();
        blank->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
        blank->texture->SetData(0, std::vector<uint8_t>{255, 255, 255, 255});
        test_support::put_asset("blank", blank);
        install_view_gui(make_engine_view_gui());
    }
    ~EngineBehindTheView() override
    {
        // These paths are dropped after each test, including those that never put a panel, so no
        // test finds the HUD of an earlier one.
        test_support::drop_asset<TextureProxy>("blank");
        test_support::drop_asset<GuiNodeData>("gui/hud");
        test_support::drop_asset<GuiNodeData>("gui/test/panel");
    }

    // How many quads of this colour the frame's sprite batches drew.
    int32_t quads_of(fna::Color color) const
    {
        int32_t count = 0;
        for (const auto& command : commands()) {
            // Only draws with this vertex layout can be read as VertexPositionColorTexture below;
            // other commands are passed over.
            if (command.kind != fna::RecordedCommand::Kind::draw ||
                command.vertexKind != fna::VertexKind::PositionColorTexture)
                continue;
            const auto vertices = backend->vertices_of<fna::VertexPositionColorTexture>(command);
            // Each quad is four consecutive vertices, and the colour of its first corner stands
            // for the whole quad. Eight vertices are tested at v = 0 and v = 4; the bound leaves
            // out an incomplete group at the end, and an empty list counts nothing.
            for (size_t v = 0; v + 4 <= vertices.size(); v += 4)
                if (vertices[v].Color == color) ++count;
        }
        return count;
    }
};

TEST_F(EngineBehindTheView, TheHudAssetIsDrawnAsATree)
{
    auto marker = std::make_shared<GuiQuadData>();
    marker->name = "marker";
    // The count goes by colour alone, so the marker needs one that nothing else in the frame uses;
    // exactly 1 also rules out drawing it twice.
    marker->color = Color_s(12, 34, 56, 255);
    auto hud = std::make_shared<GuiContainerData>();
    hud->childArray = {marker};
    test_support::put_asset<GuiNodeData>("gui/hud", hud);
    draw_frame();
    EXPECT_EQ(quads_of({12, 34, 56, 255}), 1);
}

TEST_F(EngineBehindTheView, AHudThatMakesNoTreeDrawsNothing)
{
    auto hud = std::make_shared<GuiContainerData>();
    hud->childArray = Array<std::shared_ptr<GuiNodeData>>(1);  // a missing child
    test_support::put_asset<GuiNodeData>("gui/hud", hud);
    // The second frame passes through the view again after the first found no usable tree, and the
    // instance must still be null then.
    draw_frame();
    draw_frame();
    EXPECT_EQ(view->hudInstance, nullptr);
}

TEST_F(EngineBehindTheView, EveryPanelsContinueCounterIsShownAsPanelsComeAndGo)
{
    // Each panel's counter hides itself; the view shows every counter
    // outside survival, the new panels' too.
    auto counter = std::make_shared<GuiQuadData>();
    counter->name = "player_continue_counter";
    counter->color = Color_s(90, 12, 34, 255);
    counter->componentArray = {std::make_shared<GuiHideIfData>()};
    auto panel = std::make_shared<GuiContainerData>();
    panel->childArray = {counter};
    test_support::put_asset<GuiNodeData>("gui/test/panel", panel);
    auto players = std::make_shared<GuiOneChildByPlayerData>();
    players->guiNodeRef.set_Path(String("gui/test/panel"));
    players->hideIfDead = false;  // the players have no characters
    auto hud = std::make_shared<GuiContainerData>();
    hud->componentArray = {players};
    test_support::put_asset<GuiNodeData>("gui/hud", hud);

    ListGame game(1);
    // The sequence covers panels being added and removed, by one and by several at a time: up two,
    // down one, up two to all four, then down three.
    for (int32_t playing : {1, 3, 2, 4, 1}) {
        // The first `playing` players take part: for 3, players 0, 1 and 2 are set and player 3 is
        // cleared.
        for (int32_t player = 0; player < 4; ++player) game.set_playing(player, player < playing);
        // The first frame has to be right as soon as the panels change, the second once they are
        // settled.
        for (int32_t frame = 0; frame < 2; ++frame) {
            draw_frame();
            EXPECT_EQ(quads_of({90, 12, 34, 255}), playing) << playing << " playing, frame " << frame;
            graphics::get_Device().Present();
        }
    }
}

TEST_F(EngineBehindTheView, TheSurvivalTextsTheViewSetsAreTheOnesItsTextNodesRender)
{
    TempFolder folder;
    // This comes before any global state is changed, so leaving the test here needs none of the
    // cleanup at its end.
    SKIP_OR_FAIL_WITHOUT_FONTS(dejavu::copy_into(folder.path().string(), "DejaVuSans.ttf"));
    platform::set_data_folder_for_tests(folder.path().string());
    // The final check lists the whole cache, so texts left by earlier tests would show up in it.
    text_texture_cache::flush();
    auto entry = std::make_shared<MetaFont::LocalFont_s>();
    entry->ttfPath = "Fonts/DejaVuSans.ttf";
    entry->ttfPointSize = 32.0f;
    auto font = std::make_shared<MetaFont>();
    font->fontArray = {entry};
    test_support::put_asset("font", font);
    root.add_texts("en", {{"SURVIVAL_LEVEL_W_NUMBER", "Level {0}"}, {"PLACEHOLDER", "placeholder"}});
    const auto settings = std::make_shared<Configuration>();
    settings->hudShowSurvivalLevel = true;
    program::config = settings;

    Array<std::shared_ptr<GuiNodeData>> nodes(3);
    const char* names[] = {"level_text", "BONUS_TITLE", "BONUS_DESC"};
    for (int32_t i = 0; i < 3; ++i) {
        auto text = std::make_shared<GuiTextData>();
        text->name = names[i];
        // All three nodes start from the same text, so a node the view failed to set would put
        // "placeholder" in the rendered list.
        text->text = "PLACEHOLDER";
        text->font = AssetRef_s<MetaFont>(String("font"));
        text->position = {0, 100.0f * static_cast<float>(i)};
        nodes[i] = text;
    }
    // The two bonus nodes sit one level down in a named container, while the level text is a
    // direct child of the HUD, so names have to be found at both depths.
    auto info = std::make_shared<GuiContainerData>();
    info->name = "BONUS_INFO";
    info->childArray = {nodes[1], nodes[2]};
    auto hud = std::make_shared<GuiContainerData>();
    hud->childArray = {nodes[0], info};
    test_support::put_asset<GuiNodeData>("gui/hud", hud);

    auto background = std::make_shared<TextureProxy>();
    background->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 4, 4, false, fna::SurfaceFormat::Color);
    test_support::put_asset(root.globals->survivalBg.Path().str(), background);
    auto textShader = std::make_shared<ShaderProxy>();
    textShader->effect = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{0x01, 0x02}, "shader/text");
    test_support::put_asset("shader/text", textShader);
    view->startOfSessionTransitionCursor = 1.0f;  // past the level's fade-in
    // This number fills the {0} of the level text, giving "Level 4".
    scene.gameFacts.survivalLevelId = 4;
    scene.gameFacts.bonusDescriptionWanted = true;
    scene.bonusCount = 1;
    draw_frame();
    const auto rendered = [] {
        std::vector<std::string> texts;
        for (const auto& [key, proxy] : text_texture_cache::cache) texts.push_back(key.text.str());
        // Sorting makes the comparison independent of the cache's own order. The order is by
        // character code, so the capital L of "Level 4" comes before the lower-case texts.
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // The list must match exactly: three texts, with no placeholder rendered even once along the
    // way.
    EXPECT_EQ(rendered(), (std::vector<std::string>{"Level 4", "bonus 0 for 0", "description"}));

    // The configuration, these assets and the data folder outlast the test, and the fixture's
    // destructor does not reset them. A failed EXPECT does not return, so this still runs after a
    // mismatch; an ASSERT above would skip it.
    program::config = nullptr;
    test_support::drop_asset<MetaFont>("font");
    test_support::drop_asset<TextureProxy>(root.globals->survivalBg.Path().str());
    test_support::drop_asset<ShaderProxy>("shader/text");
    text_texture_cache::flush();
    platform::set_data_folder_for_tests(std::nullopt);
}

}  // namespace
