// What decor sprites draw through a list: plain sprites side by side go to
// the quad run as one draw while what they are drawn with stays the same,
// and the picture is each sprite's own quad-by-quad draw: the same quads in
// the same order, corners to float rounding, colours, textures, blend and
// sampler states exact. Sprites the run does not take (lit, texture offset,
// extend) keep their place between the runs.
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/decor_sprites.h"
#include "render/sorted_list_drawing.h"
#include "support/drawn_quads.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using SpritePtr = std::shared_ptr<DecorObject::Sprite>;

SpritePtr sprite_at(IntVec3 position, const char* image = "decor/a")
{
    return decor_sprite_at(position, image);
}

class DecorSpriteDrawing : public SpriteDrawFixture {
protected:
    DecorSpriteDrawing()
    {
        add_texture("decor/texture-a", 4, 4);
        add_texture("decor/texture-b", 8, 4);
        add_sprite("decor/a", 100, 60, "decor/texture-a");
        add_sprite("decor/b", 80, 120, "decor/texture-b");
        // Two quads, the second on the other texture.
        auto two = add_sprite("decor/two", 100, 100, "decor/texture-a");
        SpriteData::Quad_s second = two->quadArray[0];
        second.texture = AssetRef_s<TextureProxy>(String("decor/texture-b"));
        second.destinationRect = {50, 0, 50, 100};
        two->quadArray = Array<SpriteData::Quad_s>{two->quadArray[0], second};
        // A perspective: w grows with depth, so corners are divided.
        fna::Matrix projection = fna::Matrix::CreateScale(0.12f, 0.2f, 0.01f) * fna::Matrix::CreateTranslation(-0.1f, 0.05f, 0);
        projection.M34 = -0.04f;
        view->viewProj = projection;
        com::set_current_view(view.get());
    }
    ~DecorSpriteDrawing() override { com::set_current_view(nullptr); }

    DecorInstance& use(const std::vector<SpritePtr>& sprites) { return use_decor(sprites); }

    // The quads of each plain-shader draw from the first'th on, before the end'th.
    std::vector<size_t> quads_per_draw(size_t first, size_t end = SIZE_MAX) const
    {
        std::vector<size_t> quads;
        const std::vector<DrawSnapshot> draws = draws_of("shader/simpleeffect");
        for (size_t i = first; i < std::min(end, draws.size()); ++i)
            quads.push_back(static_cast<size_t>(backend->recorder.commands()[draws[i].command].primitiveCount) / 2);
        return quads;
    }
    size_t simple_draws() const { return draws_of("shader/simpleeffect").size(); }
    // The view's list of the sprites' drawables, in order.
    SortedDrawableList listed(const std::vector<SpritePtr>& sprites, DecorInstance& instance)
    {
        drawables.clear();
        drawables.reserve(sprites.size());
        for (const SpritePtr& sprite : sprites) drawables.emplace_back(*sprite, instance, *view);
        SortedDrawableList list;
        for (DecorSpriteDrawable& drawable : drawables) list.push_back(&drawable);
        return list;
    }

    std::vector<DecorSpriteDrawable> drawables;
};

void expect_same_quads(const std::vector<DrawnQuad>& lone, const std::vector<DrawnQuad>& listed, int32_t style)
{
    ASSERT_EQ(lone.size(), listed.size()) << style;
    for (size_t i = 0; i < lone.size(); ++i) {
        const DrawnQuad& a = lone[i];
        const DrawnQuad& b = listed[i];
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(a.corners[k].X, b.corners[k].X, 1e-5f) << style << " quad " << i << " corner " << k;
            EXPECT_NEAR(a.corners[k].Y, b.corners[k].Y, 1e-5f) << style << " quad " << i << " corner " << k;
        }
        EXPECT_EQ(a.textureCoordinates, b.textureCoordinates) << style << " quad " << i;
        EXPECT_EQ(a.color, b.color) << style << " quad " << i;
        EXPECT_EQ(a.texture, b.texture) << style << " quad " << i;
        EXPECT_EQ(a.replaceColor, b.replaceColor) << style << " quad " << i;
        EXPECT_EQ(a.technique, b.technique) << style << " quad " << i;
        EXPECT_EQ(a.blendState, b.blendState) << style << " quad " << i;
        EXPECT_EQ(a.samplerState, b.samplerState) << style << " quad " << i;
    }
}

TEST_F(DecorSpriteDrawing, AListDrawsTheSameQuadsAsEachSpriteDrawnQuadByQuad)
{
    // Planes -3, 0 and +1; turned and tinted, mirrored on the gameplay
    // plane, of two quads on two textures and added, off screen, without an
    // image, multiplied; the sprites the run does not take; another image.
    std::vector<SpritePtr> sprites{sprite_at({0, 0, -300}), sprite_at({120, -40, -300}),
                                   sprite_at({-150, 80, 0}), sprite_at({60, 30, 100}, "decor/two"),
                                   sprite_at({90000, 0, 0}), sprite_at({10, 10, 0}, "decor/missing"),
                                   sprite_at({-60, -90, 0}), sprite_at({30, 40, 0}), sprite_at({-20, 10, -100}),
                                   sprite_at({40, -20, -100}), sprite_at({70, 70, 0}, "decor/b")};
    sprites[1]->rotation = 0.6f;
    sprites[1]->color = Color_s{200, 100, 50, 180};
    sprites[2]->scaleMultiplier = {-1.5f, 0.75f};
    sprites[2]->onGameplayPlane = true;
    sprites[3]->blend = BlendModeEnum::add;
    sprites[3]->color = Color_s{255, 128, 0, 100};
    sprites[6]->blend = BlendModeEnum::multiply;
    sprites[7]->extend = {0.25f, 0};  // grown: quad by quad
    sprites[8]->isLit = true;         // the lit shader, quad by quad
    auto scroll = std::make_shared<DecorSpriteAnimation::Scroll>();
    sprites[9]->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{scroll};
    DecorInstance& instance = use(sprites);
    scroll->offset = {0.5f, 0};  // an offset texture: quad by quad
    const SortedDrawableList list = listed(sprites, instance);

    for (const RenderStyleEnum style : {RenderStyleEnum::normal, RenderStyleEnum::isReflect, RenderStyleEnum::lit}) {
        const size_t quadsBefore = drawn_quads(*backend, "shader/simpleeffect").size();
        const size_t drawsBefore = simple_draws();
        for (const SpritePtr& sprite : sprites) decor_sprites::draw(*sprite, instance, *view, style);
        const std::vector<DrawnQuad> afterLone = drawn_quads(*backend, "shader/simpleeffect");
        const size_t drawsListed = simple_draws();
        draw_sorted_list(list, style);
        fna::flush_pending_draws();
        const std::vector<DrawnQuad> afterList = drawn_quads(*backend, "shader/simpleeffect");
        const std::vector<DrawnQuad> lone(afterLone.begin() + static_cast<std::ptrdiff_t>(quadsBefore), afterLone.end());
        const std::vector<DrawnQuad> inList(afterList.begin() + static_cast<std::ptrdiff_t>(afterLone.size()), afterList.end());
        // Eight sprites of the plain shader on screen, one of two quads:
        // each quad its own draw when drawn alone.
        EXPECT_EQ(lone.size(), 9u) << static_cast<int>(style);
        EXPECT_EQ(quads_per_draw(drawsBefore, drawsListed), std::vector<size_t>(9, 1)) << static_cast<int>(style);
        expect_same_quads(lone, inList, static_cast<int>(style));
        // In the list: 0 to 2 and the first quad of 3 (added: drawn with the
        // same blend state) share a draw; then the second quad of 3 (another
        // texture); 6 (multiplied); 7 and 9 on their own; 10 (another image).
        EXPECT_EQ(quads_per_draw(drawsListed), (std::vector<size_t>{4, 1, 1, 1, 1, 1})) << static_cast<int>(style);
    }
}

TEST_F(DecorSpriteDrawing, SpritesDrawnWithTheSameStatesShareOneDrawUntilAnythingElseDraws)
{
    std::vector<SpritePtr> sprites;
    for (int32_t i = 0; i < 6; ++i) sprites.push_back(sprite_at({i * 40 - 100, i * 10, i < 3 ? -300 : 0}));
    sprites[4]->isLit = true;  // another shader between the runs
    DecorInstance& instance = use(sprites);
    draw_sorted_list(listed(sprites, instance), RenderStyleEnum::normal);
    fna::flush_pending_draws();
    EXPECT_EQ(quads_per_draw(0), (std::vector<size_t>{4, 1}));
    EXPECT_EQ(draws_of("shader/rimlight").size(), 1u);
    EXPECT_EQ(backend->draws.back().effect, "shader/simpleeffect");
}

}  // namespace
