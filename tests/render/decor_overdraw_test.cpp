// The decor's overdraw through the real decor drawing: a list of plain
// decor sprites drawn onto a target after decor_overdraw::find leaves out
// the quads a later opaque sprite paints over and cuts the ones it covers
// from one side, their texture coordinates cut alike (so each remaining
// pixel samples where the whole quad would have), the cut on a pixel's
// edge; a sprite whose texture has a transparent texel, whose colour is
// translucent or that adds never hides anything; other styles, another
// kind of target and what is drawn after forget() draw every quad whole.
#include "framework/framework_render_target.h"
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/decor_overdraw.h"
#include "render/decor_sprites.h"
#include "render/sorted_list_drawing.h"
#include "support/drawn_quads.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using SpritePtr = std::shared_ptr<DecorObject::Sprite>;

constexpr int32_t targetSide = 100;

SpritePtr sprite_at(IntVec3 position, const char* image) { return decor_sprite_at(position, image); }

class DecorOverdraw : public SpriteDrawFixture {
protected:
    DecorOverdraw()
    {
        add_texture("decor/small-texture", 4, 4);
        add_texture("decor/wide-texture", 8, 4);
        std::vector<uint32_t> holed(8 * 4, 0xffffffffu);
        holed[5] = 0xffffff80u;  // one texel half transparent
        add_texture("decor/holed-texture", 8, 4, holed);
        add_sprite("decor/small", 100, 60, "decor/small-texture");
        add_sprite("decor/wide", 400, 200, "decor/wide-texture");
        add_sprite("decor/holed", 400, 200, "decor/holed-texture");
        // Flat, neither turned nor sheared: a world unit is 20 pixels.
        view->viewProj = fna::Matrix::CreateScale(0.4f, 0.4f, 1.0f);
        com::set_current_view(view.get());
        target = std::make_shared<fna::RenderTarget2D>(graphics::get_Device(), targetSide, targetSide);
        graphics::set_render_target(target);
    }
    ~DecorOverdraw() override
    {
        decor_overdraw::forget();
        graphics::set_render_target(nullptr);
        com::set_current_view(nullptr);
    }

    // The quads the sprites draw as a list in the style, with or without
    // looking for hidden ones first.
    std::vector<DrawnQuad> drawn(const std::vector<SpritePtr>& sprites, bool find,
                                 RenderStyleEnum style = RenderStyleEnum::normal)
    {
        DecorInstance& instance = use_decor(sprites);
        std::vector<DecorSpriteDrawable> drawables;
        drawables.reserve(sprites.size());
        SortedDrawableList list;
        for (const SpritePtr& sprite : sprites) list.push_back(&drawables.emplace_back(*sprite, instance, *view));
        const size_t before = drawn_quads(*backend, "shader/simpleeffect").size();
        if (find) decor_overdraw::find(list);
        draw_sorted_list(list, style);
        fna::flush_pending_draws();
        decor_overdraw::forget();
        const std::vector<DrawnQuad> all = drawn_quads(*backend, "shader/simpleeffect");
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    std::shared_ptr<fna::RenderTarget2D> target;
};

float pixel_x(float ndc) { return (ndc + 1) * 0.5f * targetSide; }
float left_of(const DrawnQuad& q) { return q.corners[0].X; }
float right_of(const DrawnQuad& q) { return q.corners[1].X; }

void expect_same(const DrawnQuad& a, const DrawnQuad& b, const char* what)
{
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(a.corners[k].X, b.corners[k].X, 1e-6f) << what;
        EXPECT_NEAR(a.corners[k].Y, b.corners[k].Y, 1e-6f) << what;
    }
    EXPECT_EQ(a.textureCoordinates, b.textureCoordinates) << what;
    EXPECT_EQ(a.texture, b.texture) << what;
}

TEST_F(DecorOverdraw, ALaterOpaqueSpriteHidesWhatItCoversAndCutsWhatItCoversFromOneSide)
{
    // Wholly under the wide sprite: left out.
    const std::vector<SpritePtr> under{sprite_at({0, 0, 0}, "decor/small"), sprite_at({0, 0, 0}, "decor/wide")};
    const std::vector<DrawnQuad> whole = drawn(under, false);
    const std::vector<DrawnQuad> found = drawn(under, true);
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_EQ(found.size(), 1u);
    expect_same(found[0], whole[1], "the covering sprite");

    // The wide sprite's left edge over the small one's right part.
    const std::vector<SpritePtr> beside{sprite_at({0, 0, 0}, "decor/small"), sprite_at({231, 0, 0}, "decor/wide")};
    const std::vector<DrawnQuad> full = drawn(beside, false);
    const std::vector<DrawnQuad> cut = drawn(beside, true);
    ASSERT_EQ(cut.size(), 2u);
    expect_same(cut[1], full[1], "the covering sprite");
    const DrawnQuad& part = cut[0];
    const DrawnQuad& was = full[0];
    EXPECT_FLOAT_EQ(left_of(part), left_of(was));
    EXPECT_LT(right_of(part), right_of(was));
    EXPECT_GE(pixel_x(right_of(part)), pixel_x(left_of(full[1])) - 0.5f) << "nothing the covering sprite leaves shows is cut";
    const float edge = pixel_x(right_of(part));
    EXPECT_NEAR(edge, std::round(edge), 1e-3f) << "cut on a pixel's edge";
    const float u = (right_of(part) - left_of(was)) / (right_of(was) - left_of(was));
    EXPECT_NEAR(part.textureCoordinates[1].X, u, 1e-5f);
    EXPECT_NEAR(part.textureCoordinates[3].X, u, 1e-5f);
    EXPECT_EQ(part.textureCoordinates[0], (fna::Vector2{0, 0}));
    EXPECT_EQ(part.textureCoordinates[2], (fna::Vector2{0, 1}));
    for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(part.corners[k].Y, was.corners[k].Y) << "rows not cut";

    // Drawn next, the whole quads come back with their whole texture.
    const std::vector<DrawnQuad> again = drawn(beside, false);
    ASSERT_EQ(again.size(), 2u);
    expect_same(again[0], full[0], "the earlier sprite after the cut run");
}

TEST_F(DecorOverdraw, OnlyAnOpaqueNormallyBlendedSpriteHides)
{
    struct Case {
        const char* what;
        const char* image;
        Color_s color;
        BlendModeEnum blend;
        size_t quads;
    };
    const Case cases[] = {
        {"opaque", "decor/wide", Color_s::white, BlendModeEnum::normal, 1},
        {"tinted, opaque", "decor/wide", Color_s{90, 200, 40, 255}, BlendModeEnum::inherit, 1},
        {"a transparent texel", "decor/holed", Color_s::white, BlendModeEnum::normal, 2},
        {"translucent", "decor/wide", Color_s{255, 255, 255, 254}, BlendModeEnum::normal, 2},
        {"added", "decor/wide", Color_s::white, BlendModeEnum::add, 2},
        {"multiplied", "decor/wide", Color_s::white, BlendModeEnum::multiply, 2},
    };
    for (const Case& c : cases) {
        const SpritePtr cover = sprite_at({0, 0, 0}, c.image);
        cover->color = c.color;
        cover->blend = c.blend;
        EXPECT_EQ(drawn({sprite_at({0, 0, 0}, "decor/small"), cover}, true).size(), c.quads) << c.what;
    }
    // Turned, the cover's box is no longer its screen box: nothing is found.
    const SpritePtr turned = sprite_at({0, 0, 0}, "decor/wide");
    turned->rotation = 0.01f;
    EXPECT_EQ(drawn({sprite_at({0, 0, 0}, "decor/small"), turned}, true).size(), 2u);
}

TEST_F(DecorOverdraw, OtherStylesAndTargetsDrawEveryQuad)
{
    const std::vector<SpritePtr> under{sprite_at({0, 0, 0}, "decor/small"), sprite_at({0, 0, 0}, "decor/wide")};
    EXPECT_EQ(drawn(under, true, RenderStyleEnum::isReflect).size(), 2u) << "the reflection draws elsewhere";
    graphics::set_render_target(
        std::make_shared<fna::RenderTarget2D>(graphics::get_Device(), targetSide, targetSide, false, fna::SurfaceFormat::Color,
                                              fna::DepthFormat::Depth24));
    EXPECT_EQ(drawn(under, true).size(), 2u) << "a depth test may keep what was drawn first";
    graphics::set_render_target(target);
    EXPECT_EQ(drawn(under, true).size(), 1u);
}

}  // namespace
