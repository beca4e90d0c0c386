// The shell's frame draw through the gameplay view: a game frame of the test
// scene, then a menu frame, each ending presented on the window.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "render/com_to_meta_game.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

class SceneLinks final : public program::ShellLinks {
public:
    explicit SceneLinks(TestScene& scene) : _scene(scene) {}
    bool in_gameplay() const override { return inGame; }
    ViewScene* gameplay_scene() override { return &_scene; }
    bool inGame = true;

private:
    TestScene& _scene;
};

struct ShellFrameFixture : ViewFixture {
    ShellFrameFixture()
    {
        auto installed = std::make_unique<SceneLinks>(scene);
        links = installed.get();
        program::install_shell_links(std::move(installed));
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
    }
    ~ShellFrameFixture() override { program::install_shell_links(std::make_unique<program::ShellLinks>()); }

    // The last draw or copy into the window and the texture it showed.
    const fna::RecordedCommand* presentation() const
    {
        const fna::RecordedCommand* last = nullptr;
        for (const fna::RecordedCommand& command : commands())
            if (!command.state.renderTarget && command.kind != fna::RecordedCommand::Kind::clear) last = &command;
        return last;
    }

    SceneLinks* links = nullptr;
};

TEST_F(ShellFrameFixture, AGameFrameThenAMenuFrameEachPresented)
{
    GameDrawer& drawer = com_to_meta_game::ForFriends_MainGameDrawer();
    drawer.startOfSessionTransitionCursor = 1;
    scene.add_decor_sprite("backdrop", DecorRoute::underlay).drawOrder = -5;
    // The main drawer lives as long as the process: count from here.
    const int32_t drawsBefore = drawer.drawCount;
    program::draw(1.0f / 60.0f);
    EXPECT_EQ(scene.drawn(), (std::vector<std::string>{"backdrop/normal"}));
    ASSERT_NE(presentation(), nullptr);
    EXPECT_EQ(presentation()->state.textures[0], drawer.mainRenderTarget.get());
    EXPECT_EQ(drawer.drawCount, drawsBefore + 1);

    links->inGame = false;
    backend->present();
    program::draw(1.0f / 60.0f);
    EXPECT_EQ(scene.log.size(), 1u);  // the scene is not drawn in menus
    EXPECT_EQ(clears_of(drawer.mainRenderTarget.get()).size(), 2u);  // set up and cleared by the menu frame
    ASSERT_NE(presentation(), nullptr);
    EXPECT_EQ(presentation()->state.textures[0], drawer.mainRenderTarget.get());
    EXPECT_EQ(drawer.drawCount, drawsBefore + 1);
}

}  // namespace
