// The GUI engine behind the gameplay view: the view's HUD asset becomes a
// real tree that the view's frame updates and draws, a layout that makes no
// tree leaves the view nothing to draw, and the nodes the view sets by name
// every frame follow the players' panels as they come and go.
#include "framework/framework_texture.h"
#include "framework/graphics_host.h"
#include "gui/engine_view_gui.h"
#include "gui_list_fixture.h"
#include "persistence/texture_proxy.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_visibility_components.h"
#include "support/cached_assets.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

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
        test_support::drop_asset<TextureProxy>("blank");
        test_support::drop_asset<GuiNodeData>("gui/hud");
        test_support::drop_asset<GuiNodeData>("gui/test/panel");
    }

    // How many quads of this colour the frame's sprite batches drew.
    int32_t quads_of(fna::Color color) const
    {
        int32_t count = 0;
        for (const auto& command : commands()) {
            if (command.kind != fna::RecordedCommand::Kind::draw ||
                command.vertexKind != fna::VertexKind::PositionColorTexture)
                continue;
            const auto vertices = backend->vertices_of<fna::VertexPositionColorTexture>(command);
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
    for (int32_t playing : {1, 3, 2, 4, 1}) {
        for (int32_t player = 0; player < 4; ++player) game.set_playing(player, player < playing);
        for (int32_t frame = 0; frame < 2; ++frame) {
            draw_frame();
            EXPECT_EQ(quads_of({90, 12, 34, 255}), playing) << playing << " playing, frame " << frame;
            graphics::get_Device().Present();
        }
    }
}

}  // namespace
