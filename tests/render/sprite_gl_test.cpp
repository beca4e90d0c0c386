// A sprite drawn for real by the OpenGL backend in a window on a private
// Xvfb server: its quadrants land where expected, mirrored when flipped,
// and a palette sprite shows its palette's colours.
#include "framework/framework_game.h"
#include "framework/graphics_host.h"
#include "render/particle_sprite.h"
#include "render/sprite_drawer_in_use.h"
#include "schema/sprite_drawer_data.h"
#include "support/sprite_draw_fixture.h"
#include "support/one_layer_sprite.h"
#include "support/gl_window.h"
#include "support/xvfb_display.h"

#include <cstdlib>

namespace {

// Opens a 200 by 200 window on a display of its own for each test. The constructor body runs once
// the base fixture and the display member exist, so the window always has a display to open on.
class SpriteGl : public SpriteDrawFixture {
protected:
    SpriteGl()
    {
        // Without a display game stays null and no window is opened.
        if (!display.available()) return;
        game = open_gl_window(200, 200);
    }
    // The window is released here, while the display member and the base fixture are still alive.
    // Declaring game after display keeps the same order for the members themselves.
    ~SpriteGl() override { game.reset(); }

    // Each call reads back the whole window and picks one entry, counted row by row from the top:
    // (150, 50) is entry 50 * 200 + 150 = 10150. Both coordinates must lie in 0..199, as nothing
    // checks them.
    fna::Color pixel(int32_t x, int32_t y)
    {
        // The buffer size and the row length of 200 below must follow the size given to
        // open_gl_window.
        std::vector<fna::Color> back(200 * 200);
        graphics::get_Device().GetBackBufferData(back);
        return back[static_cast<size_t>(y * 200 + x)];
    }
    // The quadrants' colours, top-left, top-right, bottom-left, bottom-right.
    std::vector<uint32_t> quadrants() { return {rgb(pixel(50, 50)), rgb(pixel(150, 50)), rgb(pixel(50, 150)), rgb(pixel(150, 150))}; }
    // Alpha is set to 0xFF whatever the window holds, so comparisons look at red, green and blue
    // only.
    static uint32_t rgb(fna::Color c) { return uint32_t{c.R} << 24 | uint32_t{c.G} << 16 | uint32_t{c.B} << 8 | 0xFF; }

    XvfbDisplay display{640, 480, 24};
    std::unique_ptr<fna::Game> game;
};

// Written as red, green, blue, alpha from the highest byte down, the order rgb() builds.
constexpr uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF, white = 0xFFFFFFFF;

uint32_t packed(uint32_t rgba)
{
    return rgba;
}

// The 2 by 2 texture is drawn at 200 by 200 and fills the window, so each texel becomes a 100
// pixel square, sampled near its middle. Each draw covers the one before completely, which is why
// a single clear is enough.
TEST_F(SpriteGl, QuadrantsFlipAndPaletteLandWhereExpected)
{
    // Has to come before anything that touches the device, because without a display no window was
    // opened.
    SKIP_OR_FAIL_WITHOUT(display);
    add_texture("tex/quadrants", 2, 2, {red, green, blue, white});
    auto sprite = add_sprite("sprites/quadrants", 200, 200, "tex/quadrants");
    sprite->pixelStyle = SpriteData::PixelStyleEnum::pixelArt;
    SpriteDrawerData& drawer = *sprite_drawer_in_use();
    fna::GraphicsDevice& device = graphics::get_Device();

    device.Clear(fna::Color{0, 0, 0, 255});
    graphics::set_states(fna::BlendState::Opaque());
    drawer.draw(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, false, nullptr);
    EXPECT_EQ(quadrants(), (std::vector<uint32_t>{packed(red), packed(green), packed(blue), packed(white)}));

    // A scale of -1 in x swaps the columns in both rows: red, green becomes green, red, and blue,
    // white becomes white, blue.
    drawer.draw(*sprite, {0, 0, 0}, {-1, 1}, 0, Color_s::white, -1, {}, {}, false, nullptr);
    EXPECT_EQ(quadrants(), (std::vector<uint32_t>{packed(green), packed(red), packed(white), packed(blue)}));

    // Red channel 0..3 picks entries of a four-colour palette.
    add_texture("tex/indexes", 2, 2, {0x000000FF, 0x010000FF, 0x020000FF, 0x030000FF});
    auto indexed = add_sprite("sprites/indexed", 200, 200, "tex/indexes");
    indexed->pixelStyle = SpriteData::PixelStyleEnum::pixelArt;
    // Texel 2 (bottom left) picks entry 2, green. The order is chosen so that each quadrant
    // differs from what the mirrored draw left there, so a draw that did nothing would fail.
    auto palette = add_texture("tex/palette4", 4, 1, {white, blue, green, red});
    drawer.draw(*indexed, {0, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, false, palette->texture);
    EXPECT_EQ(quadrants(), (std::vector<uint32_t>{packed(white), packed(blue), packed(green), packed(red)}));

    // Lit with no ambiance target (white) and no light: the plain colours.
    drawer.draw_lit(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, {1, 1}, false, nullptr, 1);
    EXPECT_EQ(quadrants(), (std::vector<uint32_t>{packed(red), packed(green), packed(blue), packed(white)}));
}

// Runs the styles one after another on one device. Only the lit draw and the final pixel have
// expected values; the other draws are there to show that their style can be issued at all.
TEST_F(SpriteGl, EveryStyleRunsOnItsProgram)
{
    SKIP_OR_FAIL_WITHOUT(display);
    add_texture("tex/white2", 2, 2);
    auto sprite = add_sprite("sprites/white", 100, 100, "tex/white2");
    add_light({0, 0.5f, -0.5f}, 3, true);
    SpriteDrawerData& drawer = *sprite_drawer_in_use();
    graphics::get_Device().Clear(fna::Color{255, 255, 255, 255});
    graphics::set_states(fna::BlendState::Opaque());
    drawer.draw_lit(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, {1, 1}, false, nullptr, 0.5f);
    // Read before the next styles draw over the same spot. The window was cleared to white, so a
    // value below 255 also shows that the sprite was drawn.
    const fna::Color lit = pixel(100, 100);
    EXPECT_GT(lit.R, 100);  // half faded, brightened by the light over the white ambiance
    EXPECT_LT(lit.R, 255);
    drawer.draw_shadow(*sprite, {0, 0, 0}, {1, 1}, 0, 1);
    drawer.draw_glow(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::red, 0.1f, 0, 1, 0.5f);
    drawer.draw_shield(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::blue, 0.5f, {1, 0}, 0.5f);
    drawer.draw_elite_cop_shield(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, Color_s::green, 1);
    drawer.draw_reflecting(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, DecorObject::Sprite::ReflectionStyleEnum::ripples);
    // The shadow left the minimum blend: its black cover stays.
    EXPECT_EQ(pixel(100, 100).R, 0);
}

// Both quads go to the window in one draw, each with its colour in its vertices.
TEST_F(SpriteGl, ParticlesInOneRunKeepTheirOwnTints)
{
    SKIP_OR_FAIL_WITHOUT(display);
    add_texture("tex/white3", 2, 2);
    add_sprite("sprites/dot", 100, 100, "tex/white3");
    install("fx/dot", one_layer_sprite("sprites/dot", 2));
    AssetRef_s<AnimatedSpriteData> dot(String("fx/dot"));
    // Room for exactly the two particles made below, which are then found at 0 and 1 in the order
    // of creation.
    AnimatedParticlesManager pool(2);
    // y grows upward: the 100 pixel sprite at (-0.5, 0.5) fills the top left quadrant and the one
    // at (0.5, -0.5) the bottom right.
    for (const auto& [at, tint] : {std::pair{Vec3{-0.5f, 0.5f, 0}, Color_s::red}, std::pair{Vec3{0.5f, -0.5f, 0}, Color_s::green}})
        pool.create_particle(AnimatedParticlesManager::FadeEnum::none, dot, 0, 0, at, {1, 1}, 0, {}, false, tint,
                             AnimatedParticlesManager::BlendEnum::premultiply, 10);
    graphics::get_Device().Clear(fna::Color{0, 0, 0, 255});
    graphics::set_states(fna::BlendState::Opaque());
    pool.at(0).draw(RenderStyleEnum::normal, false);
    pool.at(1).draw(RenderStyleEnum::normal, false);
    // A tint shared by the run would give both corners one colour. The other two quadrants keep
    // the black of the clear.
    EXPECT_EQ(quadrants(), (std::vector<uint32_t>{packed(red), 0x000000FF, 0x000000FF, packed(green)}));
}

}  // namespace
