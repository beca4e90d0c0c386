// Sprites drawn through the sprite drawer on the recording device: bounds,
// culling and samplers, the styles' techniques and parameters, the light
// slots, shadows, and the animated sprite's layers and passes.
#include "sprites/animated_sprite.h"

#include "framework/framework_sprite_batch.h"
#include "framework/framework_pending_draws.h"
#include "framework/graphics_host.h"
#include "render/animated_sprite_test_assets.h"
#include "render/sprite_drawing.h"
#include "render/sprite_drawer_in_use.h"
#include "render/sprite_shader_bindings.h"
#include "schema/sprite_drawer_data.h"
#include "support/declared_effect.h"
#include "support/log_capture.h"
#include "support/sprite_draw_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Draws a plain sprite, or an animated sprite with that sprite as its one layer, and reads back
// what the recording device received: effect, technique, parameters, samplers and vertices. The
// view, the scene and the graphics record belong to the base fixture, and tests change them in
// place before drawing. Recorded draws pile up, so a test that draws several times clears them in
// between; otherwise index 0 would still be the older draw. The second fixture builds on the
// first, whose box sprite its layer names by path. A few tests call the bounds or light slot code
// directly and record no draw.
class SpriteDrawing : public SpriteDrawFixture {
protected:
    SpriteDrawing()
    {
        add_texture("tex/white", 4, 4);
        sprite = add_sprite("sprites/box", 200, 100, "tex/white");
        palette = add_texture("tex/palette", 16, 1);
    }
    SpriteDrawerData& drawer() { return *sprite_drawer_in_use(); }

    std::shared_ptr<SpriteData> sprite;
    std::shared_ptr<TextureProxy> palette;
};

TEST_F(SpriteDrawing, BoundsInWorldUnitsAndPixels)
{
    // A world unit is 100 pixels, so 200 by 100 pixels make a box of 2 by 1 around the origin.
    EXPECT_EQ(sprite->WorldSpaceBounds(), (BoundingBox2d_s{{-1, -0.5f}, {1, 0.5f}}));
    // A pivot of {0, 0} puts the lower left corner on the origin instead of the centre.
    EXPECT_EQ(sprite->get_world_space_bounds({0, 0}), (BoundingBox2d_s{{0, 0}, {2, 1}}));
    sprite->quadArray[0].destinationRect = {10, 20, 50, 30};
    // Inner bounds are pixels from the sprite's centre with y pointing up. Across, 10 - 100 = -90
    // to 60 - 100 = -40; the top is 50 - 20 = 30 and the bottom 50 - 50 = 0.
    EXPECT_EQ(sprite->InnerBounds(), (BoundingBox2d_s{{-90, 0}, {-40, 30}}));
    EXPECT_EQ(SpriteData().InnerBounds(), BoundingBox2d_s::invalidInfinite);
}

TEST_F(SpriteDrawing, AQuadOutsideTheClipSquareChangesOnlyTheSampler)
{
    sprite->pixelStyle = SpriteData::PixelStyleEnum::imperfectPixelArt;
    // Starting from a linear sampler makes the change visible: the sampler is set even though the
    // quad is then culled.
    graphics::get_Device().set_SamplerState(0, fna::SamplerState::LinearClamp());
    drawer().draw(*sprite, {50, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, false, nullptr);
    EXPECT_TRUE(backend->draws.empty());
    EXPECT_EQ(graphics::get_Device().SamplerState(0), fna::SamplerState::PointClamp());
    // The extra size of {2, 0} makes the quad wider than its texture, so the sampler has to wrap
    // instead of clamp.
    drawer().draw(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, -1, {2, 0}, {}, false, nullptr);
    ASSERT_EQ(backend->draws.size(), 1u);
    EXPECT_EQ(backend->draws[0].state.samplerStates[0], fna::SamplerState::PointWrap().get());
    // The grown quad repeats its texture once: u runs 0..2.
    const auto vertices = backend->recorder.vertices_of<fna::VertexPositionTexture>(backend->recorder.commands().back());
    EXPECT_EQ(vertices[1].TextureCoordinate.X, 2.0f);
    // The left edge stays at -1 and the growth goes to the right: 1 + 2 = 3. The width doubles
    // from 2 to 4, which is why u ends at 2.
    EXPECT_EQ(vertices[0].Position.X, -1.0f);
    EXPECT_EQ(vertices[1].Position.X, 3.0f);
}

TEST_F(SpriteDrawing, LitAndShadowSpritesOffTheScreenSetOnlyTheSamplerAndOneQuadOnItDraws)
{
    add_light({0, 0.5f, -0.5f}, 3, true);
    sprite->pixelStyle = SpriteData::PixelStyleEnum::pixelArt;
    const auto lit = [&](Vec3 at) { drawer().draw_lit(*sprite, at, {1, 1}, 0, Color_s::white, {1, 1}, false, nullptr, 1); };
    const auto shadow = [&](Vec3 at) { drawer().draw_shadow(*sprite, at, {1, 1}, 0, 1); };
    for (const auto& style : {std::function<void(Vec3)>(lit), std::function<void(Vec3)>(shadow)}) {
        backend->draws.clear();
        // Reset for each style, or the point sampler left by the lit pass would hide a shadow pass
        // that sets none.
        graphics::get_Device().set_SamplerState(0, fna::SamplerState::LinearClamp());
        style({50, 0, 0});
        EXPECT_TRUE(backend->draws.empty());
        EXPECT_EQ(graphics::get_Device().SamplerState(0), fna::SamplerState::PointClamp());
    }
    // A first quad far off: the sprite is still drawn, its second quad lit.
    Array<SpriteData::Quad_s> quads(2);
    quads[0] = sprite->quadArray[0];
    quads[1] = sprite->quadArray[0];
    // 5000 pixels are 50 world units, the same distance that put the whole sprite off the screen
    // above.
    quads[0].destinationRect.x += 5000;
    sprite->quadArray = quads;
    backend->draws.clear();
    lit({0, 0, 0});
    ASSERT_EQ(draws_of("shader/rimlight").size(), 1u);
    // A slot without a light holds 1 in RadSq, so another value shows that the light reached the
    // remaining quad.
    EXPECT_NE(std::get<std::vector<float>>(draws_of("shader/rimlight")[0].parameters.at("RadSq"))[0], 1.0f);
}

TEST_F(SpriteDrawing, TheGuiRectangleTruncatesEachEdge)
{
    sprite->quadArray[0].destinationRect = {0, 0, 103, 10};
    fna::SpriteBatch batch(graphics::get_Device());
    batch.Begin();
    sprite->gui_draw(batch, {10.7f, 0}, {0.2f, 1}, Color_s::white);  // left 10.7, width 20.6
    batch.End();
    const auto& command = backend->recorder.commands().back();
    const auto vertices = backend->recorder.vertices_of<fna::VertexPositionColorTexture>(command);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.Position.X);
        maxX = std::max(maxX, v.Position.X);
    }
    // Each edge is truncated by itself: 10.7 becomes 10 and 10.7 + 20.6 = 31.3 becomes 31.
    // Truncating the width instead would end at 10 + 20 = 30.
    EXPECT_EQ(minX, 10.0f);
    EXPECT_EQ(maxX, 31.0f);
}

TEST_F(SpriteDrawing, LightSlotsFillInOrderThenReplaceTheFirstFartherOne)
{
    Array<fna::Vector3> angles(4);
    Array<float> radii(4);
    const float ratios[] = {0.5f, 0.9f, 0.3f, 0.95f};
    for (int32_t i = 0; i < 4; ++i) {
        // With a radius of 1, the squared length of the angle is the ratio itself, so slot i holds
        // a light at ratios[i] of its reach.
        angles[i] = {std::sqrt(ratios[i]), 0, 0};
        radii[i] = 1;
    }
    int32_t used = 2;
    // While a slot is free the distance does not matter: even a ratio of 100 takes slot 2, and the
    // count goes up to 3.
    EXPECT_EQ(SpriteShaderBindings::find_light_slot(angles, 100, 1, radii, 4, used), 2);
    EXPECT_EQ(used, 3);
    const struct {
        float ratio;
        int32_t slot;
    } cases[] = {{0.6f, 1}, {0.4f, 0}, {0.96f, -1}};
    for (const auto& c : cases) {
        used = 4;
        // The distance is passed squared and the radius plain: ratio * 4 over 2 * 2 gives the
        // ratio back.
        EXPECT_EQ(SpriteShaderBindings::find_light_slot(angles, c.ratio * 4, 2, radii, 4, used), c.slot) << c.ratio;
    }
    // A light no nearer than those held replaces none of them, so equal lights do not push each
    // other out.
    for (int32_t i = 0; i < 4; ++i) angles[i] = {std::sqrt(0.5f), 0, 0};
    EXPECT_EQ(SpriteShaderBindings::find_light_slot(angles, 0.5f, 1, radii, 4, used), -1);
    used = 0;
    // With room for no lights the answer is -1 and the count stays at 0, though no slot is in use.
    EXPECT_EQ(SpriteShaderBindings::find_light_slot(angles, 0.5f, 1, radii, 0, used), -1);
    EXPECT_EQ(used, 0);
}

TEST_F(SpriteDrawing, TheLitTechniqueFollowsPaletteGlitchAndRetro)
{
    const auto technique_of = [&](bool withPalette, float glitch, SpriteData::PixelStyleEnum style, bool retro) {
        sprite->pixelStyle = style;
        scene.sceneDecor->pixelArt = retro;
        backend->draws.clear();
        drawer().draw_lit(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white, {1, 1}, false,
                          withPalette ? palette->texture : nullptr, glitch);
        return backend->draws.at(0).technique;
    };
    using Style = SpriteData::PixelStyleEnum;
    // The index has a base of 0, or 2 for a glitch fade below 1, or 4 for imperfect pixel art in a
    // pixel art decor. A palette adds one, so fade and palette give 2 + 1 = 3.
    EXPECT_EQ(technique_of(true, 0.5f, Style::smooth, false), 3);
    EXPECT_EQ(technique_of(true, 1, Style::imperfectPixelArt, true), 5);
    EXPECT_EQ(technique_of(false, 1, Style::imperfectPixelArt, true), 4);
    // Only the imperfect style reacts to the pixel art decor here; true pixel art keeps techniques
    // 0 and 1.
    EXPECT_EQ(technique_of(true, 1, Style::pixelArt, true), 1);
    EXPECT_EQ(technique_of(false, 1, Style::pixelArt, true), 0);

    // A shader of three techniques without "GlitchFade": 5 becomes 2, the fade is dropped.
    using Technique = test_support::DeclaredEffect::Technique;
    auto proxy = std::make_shared<ShaderProxy>();
    proxy->effect = std::make_shared<test_support::DeclaredEffect>(
        graphics::get_Device(), std::vector<std::string>{"World", "ViewProj", "Texture"},
        std::vector<Technique>{{"a", {"p"}}, {"b", {"p"}}, {"c", {"p"}}});
    // Installed under the path of the usual shader, so the draws that follow pick up this one.
    install("shader/rimlight", proxy);
    EXPECT_EQ(technique_of(true, 1, Style::imperfectPixelArt, true), 2);
    EXPECT_EQ(technique_of(false, 0.5f, Style::smooth, false), 2);
}

TEST_F(SpriteDrawing, TheLitRadiusGrowsWithTheScaleAndLightsBelowTheSpriteAreSkipped)
{
    auto small = add_sprite("sprites/small", 100, 50, "tex/white");
    const auto slots_lit = [&](Vec2 scale) {
        backend->draws.clear();
        drawer().draw_lit(*small, {0, 0, 0}, scale, 0, Color_s::white, {1, 1}, false, nullptr, 1);
        const auto radii = std::get<std::vector<float>>(backend->draws.at(0).parameters.at("RadSq"));
        return radii[0] != 1.0f;
    };
    add_light({0, 2.5f, -0.5f}, 1.5f);  // |d| = 2.55: in reach of radius 2 + 1.5, not of 1 + 1.5
    EXPECT_FALSE(slots_lit({1, 1}));
    // The size of the scale counts and not its sign: a mirrored sprite at -4 still reaches the
    // light.
    EXPECT_TRUE(slots_lit({-4, 1}));
    // The first light has to go, so that the next result depends on the depth of the new one
    // alone.
    scene.sceneDecorInstance->dynLightList.Clear();
    add_light({0, 0.5f, 0}, 1);  // on the sprite's depth: no light
    EXPECT_FALSE(slots_lit({1, 1}));
}

TEST_F(SpriteDrawing, ShadowsAreCastPerLightAndByTheDecorWhileTheFalloffsSumBelowOne)
{
    // The falloff is (1 - d² / r²)². With r = 1 and d² = 1 - √0.6 it comes to (√0.6)² = 0.6.
    const float sixTenths = std::sqrt(1 - std::sqrt(0.6f));  // distance giving a falloff of 0.6
    add_light({0, sixTenths, 0}, 1, true);
    add_light({0, sixTenths, 0}, 1, true);
    drawer().draw_shadow(*sprite, {0, 0, 0}, {1, 1}, 0, 1);
    // Two lights of 0.6 sum to 1.2, which is not below 1, so the decor adds no third cast.
    EXPECT_EQ(draws_of("shader/shadowsimple").size(), 2u);

    backend->draws.clear();
    scene.sceneDecorInstance->dynLightList.Clear();
    add_light({0, std::sqrt(0.5f), 0}, 1, true);  // falloff 0.25
    drawer().draw_shadow(*sprite, {0, 0, 0}, {1, 1}, 0, 1);
    const auto draws = draws_of("shader/shadowsimple");
    ASSERT_EQ(draws.size(), 2u);
    // The light's falloff of 0.25 leaves 1 - 0.25 = 0.75 of the decor's shadow. The colour is
    // passed as one minus the shadow, so a weaker shadow is nearer to white.
    const fna::Vector4 shadow = scene.sceneDecor->shadowColor * 0.75f;
    const fna::Vector4 expected{1 - shadow.X, 1 - shadow.Y, 1 - shadow.Z, 1 - shadow.W};
    EXPECT_EQ(draws[1].vector4("Color"), expected);
    // The decor's cast comes after the light's and carries an infinite radius.
    EXPECT_TRUE(std::isinf(draws[1].single("RadSq")));

    backend->draws.clear();
    SpriteData empty;
    drawer().draw_shadow(empty, {0, 0, 0}, {1, 1}, 0, 1);  // no quad: nothing
    EXPECT_TRUE(backend->draws.empty());
}

TEST_F(SpriteDrawing, ReflectionAndEffectStylesSetTheirParameters)
{
    drawer().draw_reflecting(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::white,
                             DecorObject::Sprite::ReflectionStyleEnum::interactive);
    EXPECT_EQ(draws_of("shader/reflect").at(0).technique, 2);
    drawer().draw_glow(*sprite, {0, 0, 0}, {1, 1}, 0, Color_s::red, 0.2f, 0.1f, 0.3f, 0.5f);
    const DrawSnapshot glow = draws_of("shader/glow").at(0);
    EXPECT_EQ(glow.single("Time"), 0.5f);
    EXPECT_EQ(glow.vector4("Color"), (fna::Vector4{1, 0, 0, 1}));
}

// Adds an animated sprite of one animation, one frame and one layer. The layer sits 0.3 to the
// right of the sprite's origin, so that mirroring shows in the world matrix: M41 and M42 hold the
// position, M11 and M22 the scale with its sign. The animated sprite is constructed before the
// constructor body installs its asset, so the path has to be resolved later, on use.
class AnimatedSpriteDrawing : public SpriteDrawing {
protected:
    AnimatedSpriteDrawing()
    {
        auto animation = make_animation("Stand", 1);
        AnimatedSpriteData::SpriteDrawingCommand_s layer;
        layer.data.set_Path(String("sprites/box"));
        layer.position = {0.3f, 0};
        layer.scale = {1, 1};
        layer.color = Color_s::white;
        animation->runtimeFrameArray[0].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
        asset = make_asset({animation});
        install("test/sprite", asset);
        animated.animationId = 0;
    }
    fna::Matrix world_of(const DrawSnapshot& draw) const { return draw.matrix("World"); }

    std::shared_ptr<AnimatedSpriteData> asset;
    AnimatedSprite animated{String("test/sprite")};
};

TEST_F(AnimatedSpriteDrawing, ABlinkingSpriteMissesOneDrawnFrameInFour)
{
    animated.isBlinking = true;
    // Nine counts cover two full rounds and the start of a third: 0, 4 and 8 are skipped.
    for (int32_t count = 0; count < 9; ++count) {
        view->drawCount = count;
        EXPECT_EQ(sprite_drawing::should_skip_draw(animated), count % 4 == 0) << count;
    }
}

TEST_F(AnimatedSpriteDrawing, AFlippedLayerIsMirroredAboutTheSprite)
{
    animated.flipX = true;
    animated.position = FixVec3(Vec3{1, 0, 0});
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::white, 1);
    const fna::Matrix world = world_of(draws_of("shader/rimlight").at(0));
    // The layer's offset is mirrored along with its picture: 1 - 0.3 = 0.7, where an unflipped
    // sprite would have 1.3.
    EXPECT_FLOAT_EQ(world.M41, 0.7f);
    EXPECT_FLOAT_EQ(world.M11, -1.0f);
    EXPECT_FLOAT_EQ(world.M22, 1.0f);
}

TEST_F(AnimatedSpriteDrawing, AReflectedSpriteIsDrawnLitMirroredBelowTheGround)
{
    animated.position = FixVec3(Vec3{0, 2, 0});
    view->viewProj = fna::Matrix::CreateScale(0.1f);  // keeps y = -2 on the screen
    // There is no separate reflection shader for this style: the sprite goes through the lit one,
    // with its height and vertical scale negated.
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::isReflect, {1, 1}, false, {1, 1}, Color_s::white, 1);
    const fna::Matrix world = world_of(draws_of("shader/rimlight").at(0));
    EXPECT_FLOAT_EQ(world.M42, -2.0f);
    EXPECT_FLOAT_EQ(world.M22, -1.0f);
}

TEST_F(AnimatedSpriteDrawing, ADepthRatioOfZeroFromDataDrawsAsOneInsteadOfDividingByIt)
{
    root.graphics->zxVisualRatio = 0;  // the record's default
    // Both styles must get through a ratio of zero; the matrix is then read from the lit draw.
    for (RenderStyleEnum style : {RenderStyleEnum::lit, RenderStyleEnum::shadow})
        sprite_drawing::draw_ex(animated, {0, 0, 0}, style, {1, 1}, false, {1, 1}, Color_s::white, 1);
    const fna::Matrix world = world_of(draws_of("shader/rimlight").at(0));
    EXPECT_FLOAT_EQ(world.M33, 1.0f);
    EXPECT_FLOAT_EQ(world.M41, 0.3f);
}

TEST_F(AnimatedSpriteDrawing, GlitchFadeAndTransparentBlack)
{
    root.graphics->survivalObjectGlitchOutDuration = 30;
    animated.glitchTimer = 15;
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::transparent, 1);
    const DrawSnapshot faded = draws_of("shader/rimlight").at(0);
    // The timer over the duration gives the fade, 15 / 30 = 0.5. Being below 1, it also selects
    // technique 2.
    EXPECT_EQ(faded.single("GlitchFade"), 0.5f);
    EXPECT_EQ(faded.technique, 2);
    // Transparent black is drawn as plain white instead of tinting the sprite away.
    EXPECT_EQ(faded.vector4("SprCol"), (fna::Vector4{1, 1, 1, 1}));
    backend->draws.clear();
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s{0, 0, 0, 1}, 0.8f);
    // The timer still stands at 15, but the fade of 0.8 passed in is used. In the draw before, 1
    // was passed and the timer's 0.5 applied.
    EXPECT_EQ(draws_of("shader/rimlight").at(0).single("GlitchFade"), 0.8f);
}

TEST_F(AnimatedSpriteDrawing, EffectPassesDrawGlowBeforeAndShieldAfter)
{
    auto feedback = std::make_shared<FeedbackData>();
    feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    feedback->spriteEffectData->useGlow = true;
    feedback->spriteEffectData->useShield = true;
    feedback->spriteEffectData->duration = 2;
    install("fx/both", feedback);
    AssetRef_s<FeedbackData> reference(String("fx/both"));
    animated.add_feedback(reference, true);
    // No update runs after the feedback is added, so both effects are still at their start when
    // drawn.
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::white, 1);
    std::vector<std::string> order;
    for (const DrawSnapshot& draw : backend->draws) order.push_back(draw.effect);
    EXPECT_EQ(order, (std::vector<std::string>{"shader/glow", "shader/rimlight", "shader/shield"}));
    backend->draws.clear();
    // Glow and shield belong to the lit style; in a shadow draw neither pass may appear.
    sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::shadow, {1, 1}, false, {1, 1}, Color_s::white, 1);
    for (const DrawSnapshot& draw : backend->draws) EXPECT_EQ(draw.effect, "shader/shadowsimple");
}

TEST_F(AnimatedSpriteDrawing, AnEliteShieldGradientOfFewerThanTwoColoursUsesTheOneOrWhite)
{
    // The asset is shared with the animated sprite, so changing it in place is enough for the next
    // draw.
    asset->animationArray[0]->runtimeFrameArray[0].drawingCommandArray[0].spriteEffect = SpriteEffectEnum::eliteShield;
    const auto shield_colour = [&](Array<Color_s> colours) {
        root.graphics->eliteShieldColors = colours;
        backend->draws.clear();
        sprite_drawing::draw_ex(animated, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::white, 1);
        return draws_of("shader/eliteshield").at(0).vector4("Shield");
    };
    // A gradient needs two colours to blend between: with none, white stands in, and with one,
    // that colour is used as it is.
    EXPECT_EQ(shield_colour(Array<Color_s>()), (fna::Vector4{1, 1, 1, 1}));
    EXPECT_EQ(shield_colour(Array<Color_s>{Color_s::red}), (fna::Vector4{1, 0, 0, 1}));
    // Without an acting character the stamina counts as full: the first colour.
    EXPECT_EQ(shield_colour(Array<Color_s>{Color_s::blue, Color_s::red}), (fna::Vector4{0, 0, 1, 1}));
}

TEST_F(AnimatedSpriteDrawing, BoundsAreMirroredForFlipXAndAnEmptyFrameIsAUnitBox)
{
    const BoundingBox2d_s plain = animated.LocalBounds();
    // The box of ±1 by ±0.5 is moved by the layer's 0.3, giving -0.7 to 1.3 across.
    EXPECT_EQ(plain, (BoundingBox2d_s{{-0.7f, -0.5f}, {1.3f, 0.5f}}));
    animated.flipX = true;
    // Mirroring negates both ends and swaps them, so the minimum stays below the maximum: 1.3
    // becomes -1.3 on the left and -0.7 becomes 0.7 on the right.
    EXPECT_EQ(animated.LocalBounds(), (BoundingBox2d_s{{-1.3f, -0.5f}, {0.7f, 0.5f}}));
    asset->animationArray[0]->runtimeFrameArray[0].drawingCommandArray[0].data.set_Path(String(""));
    EXPECT_EQ(animated.LocalBounds(), (BoundingBox2d_s{{-1, -1}, {1, 1}}));
}

// A texture the data folder lacks: the sprite drawing it is not drawn, in
// the world or in the GUI, and the texture is one data error however often
// it is drawn.
TEST_F(SpriteDrawing, ATextureMissingFromTheFolderIsOneDataErrorAndDrawsNothing)
{
    // Listening starts before the sprite is made, so an error logged at its first use is counted
    // too.
    LogListenerRecorder log;
    const std::shared_ptr<SpriteData> ghost = add_sprite("sprites/ghost", 20, 10, "tex/missing_from_the_folder");
    fna::SpriteBatch batch(graphics::get_Device());
    // Three frames with a world draw and a GUI draw each use the texture six times, for a single
    // error.
    for (int32_t frame = 0; frame < 3; ++frame) {
        drawer().draw(*ghost, {0, 0, 0}, {1, 1}, 0, Color_s::white, -1, {}, {}, false, nullptr);
        batch.Begin();
        ghost->gui_draw(batch, {10, 10}, {1, 1}, Color_s::white);
        batch.End();
    }
    // Draws may still be held back; without the flush an empty list would not show that nothing
    // was drawn.
    fna::flush_pending_draws();
    EXPECT_TRUE(backend->draws.empty());
    std::vector<std::string> errors;
    for (const LoggedCall& call : log.calls())
        if (call.importance == utils::LogImportanceEnum::error) errors.push_back(call.message);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tex/missing_from_the_folder"), std::string::npos) << errors[0];
}

}  // namespace
