// The intro-video screen hands over to the title, and the title screen
// (through the base screen) updates and draws its GUI layout inside the main-menu stack's batch: its
// quads come out in the tree's order (first child on top, so last) with the
// colours the tree gives, a multiply subtree with the multiply state.
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/start_game_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "persistence/texture_proxy.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/fresh_process.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<GuiQuadData> quad(Vec2 position, Color_s color)
{
    auto node = std::make_shared<GuiQuadData>();
    node->position = position;
    node->size = {100, 50};
    node->color = color;
    return node;
}

TEST(FrontEndScreens, TheTitleDrawsItsLayoutInTheStacksBatch)
{
    run_in_fresh_process([] {
        test_support::install_asset_record_model();
        InstalledRootContent root;
        auto* backend = new fna::RecordingBackend();
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
        global_content::init();
        graphics::currentRenderRect = {0, 0, 960, 540};
        auto blank = std::make_shared<TextureProxy>();
        blank->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
        blank->texture->SetData(0, std::vector<uint8_t>{255, 255, 255, 255});
        test_support::put_asset("blank", blank);

        auto shade = std::make_shared<GuiContainerData>();
        shade->blendmode = BlendModeEnum::multiply;
        shade->childArray = {quad({0, 200}, Color_s(128, 128, 128, 255))};
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = {quad({200, 0}, Color_s(255, 0, 0, 255)), shade, quad({0, 0}, Color_s(0, 0, 255, 255))};
        test_support::put_asset<GuiNodeData>("GUI/TitleScreen", layout);
        root.globals->titleScreenGui.set_Path(String("GUI/TitleScreen"));

        program::mainMenu.add_screen(std::make_shared<program::StartGameVideoScreen>());
        program::mainMenu.update();  // no intro video configured: the title at once
        ASSERT_NE(std::dynamic_pointer_cast<program::TitleScreen>(program::mainMenu.TopScreen()), nullptr);
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        program::mainMenu.draw();

        struct Quad {
            float left, top;
            fna::Color color;
            const fna::BlendState* blend;
        };
        std::vector<Quad> drawn;
        for (const auto& command : backend->commands()) {
            if (command.kind != fna::RecordedCommand::Kind::draw) continue;
            const auto vertices = backend->vertices_of<fna::VertexPositionColorTexture>(command);
            for (size_t v = 0; v + 4 <= vertices.size(); v += 4)
                drawn.push_back({vertices[v].Position.X, vertices[v].Position.Y, vertices[v].Color,
                                 command.state.blendState});
        }
        ASSERT_EQ(drawn.size(), 3u);
        // Half scale: the last child first, the first child on top.
        EXPECT_EQ(drawn[0].color, (fna::Color{0, 0, 255, 255}));
        EXPECT_EQ(drawn[0].left, 0);
        EXPECT_EQ(drawn[1].color, (fna::Color{128, 128, 128, 255}));
        EXPECT_EQ(drawn[1].top, 100);
        EXPECT_EQ(drawn[1].blend, global_content::multiplyBlendState().get());
        EXPECT_EQ(drawn[2].color, (fna::Color{255, 0, 0, 255}));
        EXPECT_EQ(drawn[2].left, 100);
        EXPECT_EQ(drawn[2].blend, fna::BlendState::AlphaBlend().get());
        program::mainMenu.remove_all_screens();
    });
}

}  // namespace
