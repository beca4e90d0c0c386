// The shadow pass's batch: fighters' blobs and casts laid one fighter after
// the other go out as the blobs together, then the casts, as long as no
// blob reaches a cast laid before it; one that does draws what was held
// first, so that the two keep their order. In a real window the picture
// is the one of drawing each piece at once, to the bit, and the casts keep
// the parameters they were given.
#include "framework/framework_game.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/frame_assets.h"
#include "render/game_drawer.h"
#include "render/image_run_quads.h"
#include "render/shadow_pass_batch.h"
#include "render/sprite_drawer_in_use.h"
#include "schema/sprite_drawer_data.h"
#include "support/gl_window.h"
#include "support/sprite_draw_fixture.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Fighters standing at these x (world units), all at depth 0.
using Fighters = std::vector<float>;

class ShadowPassBatching : public SpriteDrawFixture {
protected:
    ShadowPassBatching()
    {
        add_texture("tex/blob", 4, 4, std::vector<uint32_t>(16, 0x00000080));
        blob = add_sprite("sprites/blob", 100, 40, "tex/blob");
        add_texture("tex/fighter", 2, 4);
        fighter = add_sprite("sprites/fighter", 60, 160, "tex/fighter");
        view->viewProj = fna::Matrix::CreateScale(0.1f, 0.1f, 0.01f);
        view->onGameplayPlane = true;
        view->shadowRenderTarget = std::make_shared<fna::RenderTarget2D>(graphics::get_Device(), 200, 200, false,
                                                                          fna::SurfaceFormat::Color, fna::DepthFormat::None);
        com::set_current_view(view.get());
    }
    ~ShadowPassBatching() override { com::set_current_view(nullptr); }

    // Each fighter's blob on the ground, then its cast, batched or each
    // drawn at once as without a batch.
    void lay(const Fighters& fighters, bool batched)
    {
        SpriteDrawerData& drawer = *sprite_drawer_in_use();
        fna::GraphicsDevice& device = graphics::get_Device();
        if (batched) ShadowPassBatch::begin(*view);
        for (const float x : fighters) {
            const PlacedLayer placed{{x, 0, 0}, {1, 1}, 0, Color_s{64, 64, 64, 128}};
            if (batched) {
                for (const SpriteQuadRun::Quad& quad : image_run_quads::of(*blob))
                    ShadowPassBatch::active()->add_blob(quad, placed, *frame_assets::simple_effect());
            } else {
                device.set_BlendState(fna::BlendState::AlphaBlend());
                drawer.draw(*blob, placed.position, placed.scale, 0, placed.color, -1, {}, {}, true, nullptr);
            }
            drawer.draw_shadow(*fighter, {x, 0.8f, 0}, {1, 1}, 0, 1);
        }
        if (batched) ShadowPassBatch::end();
        fna::flush_pending_draws();
    }

    // "B" for each blob draw, "C" for each cast, in the order drawn.
    std::string drawn() const
    {
        std::string order;
        for (const DrawSnapshot& draw : backend->draws) order += draw.effect == "shader/shadowsimple" ? "C" : "B";
        return order;
    }

    std::shared_ptr<SpriteData> blob;
    std::shared_ptr<SpriteData> fighter;
};

TEST_F(ShadowPassBatching, BlobsGoOutTogetherUnlessOneReachesAHeldCast)
{
    struct Case {
        const char* what;
        Fighters fighters;
        const char* drawn;
    };
    const std::vector<Case> cases{
        {"apart", {-6, -2, 2, 6}, "BCCCC"},
        // The second stands on the first's cast: what was held goes first.
        {"the second on the first's cast", {0, -0.2f, 5}, "BCBCC"},
        {"one", {1}, "BC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->draws.clear();
        lay(c.fighters, false);
        std::string alone;
        for (size_t i = 0; i < c.fighters.size(); ++i) alone += "BC";
        EXPECT_EQ(drawn(), alone) << "each piece at once";
        backend->draws.clear();
        lay(c.fighters, true);
        EXPECT_EQ(drawn(), c.drawn);
    }
}

// A second fighter at every fiftieth of a texel from well clear of the
// first's cast to well on it, and a third far off.
std::vector<Fighters> swept_across_the_edge()
{
    std::vector<Fighters> scenes;
    for (int32_t step = 0; step <= 400; ++step) scenes.push_back({0, -1.6f + static_cast<float>(step) * 0.002f, 3});
    return scenes;
}

TEST_F(ShadowPassBatching, TheSweptFighterStartsReachingTheCastOnTheWay)
{
    std::set<std::string> orders;
    for (const Fighters& fighters : swept_across_the_edge()) {
        backend->draws.clear();
        lay(fighters, true);
        orders.insert(drawn());
    }
    EXPECT_EQ(orders, (std::set<std::string>{"BCCC", "BCBCC"}));
}

TEST_F(ShadowPassBatching, HeldCastsKeepTheirParametersAndTheMinimumBlend)
{
    add_light({-2, 3, 0}, 4, true);  // one fighter under a light: two casts
    const Fighters fighters{-2, 3};
    lay(fighters, false);
    const std::vector<DrawSnapshot> alone = draws_of("shader/shadowsimple");
    backend->draws.clear();
    lay(fighters, true);
    const std::vector<DrawSnapshot> held = draws_of("shader/shadowsimple");
    ASSERT_EQ(alone.size(), 3u);
    ASSERT_EQ(held.size(), alone.size());
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* name : {"World", "ViewProj"}) EXPECT_EQ(held[i].matrix(name), alone[i].matrix(name)) << name;
        EXPECT_EQ(held[i].vector4("Color"), alone[i].vector4("Color"));
        EXPECT_EQ(held[i].vector3("Angle"), alone[i].vector3("Angle"));
        EXPECT_EQ(held[i].vector3("SrcPos"), alone[i].vector3("SrcPos"));
        EXPECT_EQ(held[i].single("RadSq"), alone[i].single("RadSq"));
        EXPECT_EQ(held[i].state.blendState, global_content::minimumBlendState().get());
        EXPECT_EQ(held[i].state.textures[0], alone[i].state.textures[0]);
    }
    EXPECT_EQ(drawn(), "BCCC");
}

class ShadowPassBatchingGl : public ShadowPassBatching {
protected:
    ShadowPassBatchingGl()
    {
        if (!display.available()) return;
        game = open_gl_window(200, 200);
    }
    ~ShadowPassBatchingGl() override { game.reset(); }

    std::vector<fna::Color> picture(const Fighters& fighters, bool batched)
    {
        fna::GraphicsDevice& device = graphics::get_Device();
        device.Clear(fna::Color::White());
        lay(fighters, batched);
        std::vector<fna::Color> back(200 * 200);
        device.GetBackBufferData(back);
        return back;
    }

    XvfbDisplay display{640, 480, 24};
    std::unique_ptr<fna::Game> game;
};

TEST_F(ShadowPassBatchingGl, TheBatchedPassLooksLikeEachPieceDrawnAtOnce)
{
    SKIP_OR_FAIL_WITHOUT(display);
    // Apart, on each other's casts, and a second fighter swept across the
    // edge where its blob starts reaching the first's cast.
    std::vector<Fighters> scenes{{-6, -2, 2, 6}, {0, -0.2f, 0.5f, 5}, {-1, 0, 1}};
    for (const Fighters& swept : swept_across_the_edge()) scenes.push_back(swept);
    for (const Fighters& fighters : scenes) {
        const std::vector<fna::Color> alone = picture(fighters, false);
        const std::vector<fna::Color> batched = picture(fighters, true);
        int32_t shaded = 0, differing = 0;
        for (size_t i = 0; i < alone.size(); ++i) {
            shaded += alone[i].R < 255 ? 1 : 0;
            differing += alone[i] == batched[i] ? 0 : 1;
        }
        EXPECT_GT(shaded, 0) << "the fighters cast and lay something";
        EXPECT_EQ(differing, 0) << fighters.size() << " fighters, the second at " << fighters[1];
    }
}

}  // namespace
