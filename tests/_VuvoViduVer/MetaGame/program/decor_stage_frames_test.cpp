// The decor stage end to end: the shell's frame draw of a game on the decor
// stage the data-folder tool writes, 600 frames on the recording device,
// with the decor reloaded at frame 300; the view replaces its decor
// instance and every frame draws the decor.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/random_generator.h"
#include "gameplay/game.h"
#include "render/com_to_meta_game.h"
#include "schema/decor_data.h"
#include "support/decor_stage_game.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class InGame final : public program::ShellLinks {
public:
    bool in_gameplay() const override { return true; }
};

class DecorStageFrames : public SpriteDrawFixture {
protected:
    DecorStageFrames()
    {
        add_texture(decor_stage::texturePath, 1, 1);
        program::install_shell_links(std::make_unique<InGame>());
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
    }
    ~DecorStageFrames() override
    {
        program::install_shell_links(std::make_unique<program::ShellLinks>());
        game::state = nullptr;
    }
    // Draws since the last clear of the snapshots whose first texture is the tiles' texture.
    size_t tile_draws() const
    {
        const fna::Texture* tileTexture = asset_cache::get<TextureProxy>(decor_stage::texturePath)->texture.get();
        size_t count = 0;
        for (const DrawSnapshot& draw : backend->draws) count += draw.state.textures[0] == tileTexture ? 1 : 0;
        return count;
    }

    DecorStageGame stage{*root.metaGameConfig};
};

TEST_F(DecorStageFrames, SixHundredShellFramesWithTheDecorReloadedHalfWay)
{
    const std::shared_ptr<GameState> game = stage.start();
    const std::shared_ptr<DecorData> decor = asset_cache::get<DecorData>(decor_stage::decorPath);
    GameDrawer& drawer = com_to_meta_game::ForFriends_MainGameDrawer();
    drawer.startOfSessionTransitionCursor = 1;
    RandomGenerator inputsRandom;
    inputsRandom.init(5);
    const DecorInstance* before = nullptr;
    int32_t framesWithTiles = 0;
    const int32_t drawnBefore = drawer.drawCount;
    for (int32_t frame = 0; frame < 600; ++frame) {
        if (frame == 300) {
            before = drawer.decorInstance.get();
            asset_cache::call_on_root_asset_modified(box(decor), String(decor_stage::decorPath));
        }
        std::array<com_to_meta_game::PlayerFrameInputs_s, 4> inputs{};
        for (auto& record : inputs)
            record = {static_cast<uint8_t>(inputsRandom.Next() & 0xff), static_cast<uint8_t>(inputsRandom.Next() & 0xff)};
        game->advance_one_frame(inputs, false);
        backend->draws.clear();
        program::draw(1.0f / 60.0f);
        framesWithTiles += tile_draws() > 0 ? 1 : 0;
        if (frame == 300) {
            ASSERT_NE(drawer.decorInstance, nullptr);
            EXPECT_NE(drawer.decorInstance.get(), before);  // a new instance for the rebuilt decor
            EXPECT_EQ(drawer.decorInstance->_generation, decor->_generation);
        }
    }
    EXPECT_EQ(framesWithTiles, 600);
    EXPECT_EQ(drawer.drawCount - drawnBefore, 600);
}

}  // namespace
