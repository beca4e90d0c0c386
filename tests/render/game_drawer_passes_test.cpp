/*
 * Checks which render passes a frame runs, in what order, into which targets, and which of them
 * are left out when they would change nothing. Tests read two separate records: the scene's log of
 * drawable calls, and the backend's commands, which start afresh at present. The view trades or
 * resizes its targets between frames, so tests look them up after drawing. Setting drawEveryPass
 * turns the shortcuts off and gives the full result to compare with. The last tests take the pure
 * rules for post technique and reflection plane.
 */
#include "render/drawn_bounds.h"
#include "render/pass_rules.h"
#include "support/view_fixture.h"

#include "framework/framework_basic_effect.h"
#include "framework/framework_sprite_batch.h"
#include "framework/graphics_host.h"

#include <gtest/gtest.h>

namespace {

using Quality = Configuration::EffectQualityEnum;
using PostFx = Configuration::PostFxEnum;
using Strings = std::vector<std::string>;

struct PassFixture : ViewFixture {
    PassFixture()
    {
        // Ultra switches on the optional passes, so a test that wants one gone has to turn it off
        // itself.
        Configuration::GfxConfig& gfx = *program::config->gfx;
        gfx.shadowQuality = gfx.ambianceQuality = gfx.reflectionQuality = Quality::ultra;
        scene.sceneDecor = std::make_shared<DecorData>();
        // U at -5 lies below the ground and G at 0 on it, so the two stand on either side of the
        // sinking character in the main pass.
        scene.add_decor_sprite("U", DecorRoute::underlay).drawOrder = -5;
        scene.add_decor_sprite("G", DecorRoute::underlay).drawOrder = 0;
        scene.add_decor_sprite("P", DecorRoute::gameplayPlane).planeOrder = 2;
        scene.add_decor_sprite("A", DecorRoute::ambiance);
        scene.add_decor_sprite("O", DecorRoute::overlay).drawOrder = 0.5f;
        // Plane orders 1, 2 and 3 fix the sequence C, P, S, although P is added as decor and the
        // other two as characters.
        character.planeOrder = 1;
        sinking.planeOrder = 3;
        scene.characterList = {{&character, false, true}, {&sinking, false, false}};
        scene.physicalObjectList = {{&pool, nullptr, RenderLayerEnum::pools}};
        view->startOfSessionTransitionCursor = 1;  // the stage has faded in
    }

    // These members are initialised before the constructor body runs and after the base class, so
    // scene is ready for them and the body may use them.
    TestDrawable& character = scene.make("C");
    SinkingDrawable& sinking = scene.make_sinking("S");
    TestDrawable& pool = scene.make("R");
};

TEST_F(PassFixture, DrawsThePassesInOrder)
{
    program::config->postFx = PostFx::bloom;
    draw_frame();
    // S is drawn lit twice: between U and G, so that the ground covers its sunken part, and again
    // with the plane. The checks below use positions in this list.
    EXPECT_EQ(scene.drawn(), (Strings{
                                 "C/shadow", "P/shadow", "S/shadow",                                     // shadow pass
                                 "A/normal",                                                             // ambiance
                                 "U/normal", "S/lit", "G/normal",                                        // main pass
                                 "U/isReflect", "S/isReflect", "G/isReflect",                            // reflection
                                 "C/isReflect", "P/isReflect", "S/isReflect", "R/hasReflect",            // reflected
                                 "C/lit", "P/lit", "S/lit+",                                             // lit plane
                                 "O/normal",                                                             // overlay
                             }));
    // The targets each pass drew into, and their clears. The scene's target
    // traded places with the fade target after post-processing.
    const fna::RenderTarget2D* sceneTarget = view->fadeRenderTarget.get();
    // Entries 0, 3, 4 and 7 are the first draws of the shadow, ambiance, main and reflection
    // passes. Entry 13 is the pool, which goes into the scene's target again.
    EXPECT_EQ(scene.log[0].target, view->shadowRenderTarget.get());
    EXPECT_EQ(scene.log[3].target, view->ambianceRenderTarget.get());
    EXPECT_EQ(scene.log[4].target, sceneTarget);
    EXPECT_EQ(scene.log[7].target, view->reflectionRenderTarget.get());
    EXPECT_EQ(scene.log[13].target, sceneTarget);
    EXPECT_TRUE(scene.log[5].onGameplayPlane);
    EXPECT_FALSE(scene.log[6].onGameplayPlane);
    ASSERT_EQ(clears_of(view->shadowRenderTarget.get()).size(), 1u);
    // The shadow target is multiplied over the scene, so it has to start white: untouched texels
    // then leave the picture as it is.
    EXPECT_EQ(clears_of(view->shadowRenderTarget.get())[0]->clearColor, (fna::Vector4{1, 1, 1, 1}));
    EXPECT_EQ(clears_of(view->reflectionRenderTarget.get())[0]->clearColor, (fna::Vector4{0, 0, 0, 0}));
    EXPECT_EQ(view->mainRenderTarget->Width(), 1920);
    // Even at ultra the reflection target has half the height of the main target, 540 of 1080.
    EXPECT_EQ(view->reflectionRenderTarget->Height(), 540);
    EXPECT_EQ(post->CurrentTechnique().index(), 1);
    EXPECT_FLOAT_EQ(post->Parameters()["Gamma"]->GetValueSingle(), 1.0f);
    // After post-processing the main target holds the frame.
    EXPECT_EQ(graphics::currentRenderTarget, view->mainRenderTarget);
}

// The draws into `target` that read `source`.
std::vector<const fna::RecordedCommand*> draws_reading(const std::vector<fna::RecordedCommand>& commands,
                                                       const fna::RenderTarget2D* target, const fna::Texture* source)
{
    // Matches on the target and the first texture slot, among draws only; a recorded copy does not
    // count. The pointers lead into the given vector and must be used before it changes.
    std::vector<const fna::RecordedCommand*> found;
    for (const fna::RecordedCommand& command : commands)
        if (command.kind == fna::RecordedCommand::Kind::draw && command.state.renderTarget == target &&
            command.state.textures[0] == source)
            found.push_back(&command);
    return found;
}

TEST_F(PassFixture, PostProcessingTradesTargetsInsteadOfCopyingBack)
{
    program::config->postFx = PostFx::bloom;
    for (const bool everyPass : {true, false}) {
        SCOPED_TRACE(everyPass ? "every pass" : "left out");
        view->drawEveryPass = everyPass;
        draw_frame();  // puts the targets in place
        // Starts a fresh recording, so the counts below cover the second frame alone, drawn once
        // the targets exist.
        backend->present();
        // Raw pointers remember which target was which before the frame; this local hides the
        // fixture's scene until the block ends.
        const fna::RenderTarget2D* scene = view->mainRenderTarget.get();
        const fna::RenderTarget2D* fade = view->fadeRenderTarget.get();
        draw_frame();
        ASSERT_EQ(draws_reading(commands(), fade, scene).size(), 1u) << "the post shader's picture";
        EXPECT_EQ(draws_reading(commands(), scene, fade).size(), everyPass ? 1u : 0u) << "the copy back";
        // With every pass drawn the result is copied back and the main target stays the same
        // object. Otherwise the two pointers change places, and the old fade target is now the
        // main one.
        EXPECT_EQ(view->mainRenderTarget.get(), everyPass ? scene : fade);
        EXPECT_EQ(graphics::currentRenderTarget, view->mainRenderTarget);
        backend->present();
    }
    // A main target that is not all render rectangle (not 16:9) is still copied into.
    view->drawEveryPass = false;
    view->forceAspectRatio = false;
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1200));
    draw_frame();
    backend->present();
    const fna::RenderTarget2D* scene = view->mainRenderTarget.get();
    draw_frame();
    EXPECT_EQ(draws_reading(commands(), scene, view->fadeRenderTarget.get()).size(), 1u);
    EXPECT_EQ(view->mainRenderTarget.get(), scene);
    // The window is global graphics state, so the 16:9 size the other tests count on is put back.
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1080));
}

// A stage of plain decor: nothing in the ambiance list, nothing on the
// gameplay plane unless a test adds it.
struct PlainDecorFixture : ViewFixture {
    PlainDecorFixture()
    {
        Configuration::GfxConfig& gfx = *program::config->gfx;
        gfx.shadowQuality = gfx.ambianceQuality = gfx.reflectionQuality = Quality::ultra;
        scene.sceneDecor = std::make_shared<DecorData>();
        scene.add_decor_sprite("U", DecorRoute::underlay).drawOrder = -5;
        view->startOfSessionTransitionCursor = 1;
    }

    size_t ambiance_clears() const { return clears_of(view->ambianceRenderTarget.get()).size(); }
    // One draw into the main target that reads the shadow target is one multiply. The main target
    // is looked up after the frame, so this relies on post-processing not having traded it; the
    // tests of this fixture set no post effect.
    size_t shadow_composites() const
    {
        return draws_reading(commands(), view->mainRenderTarget.get(), view->shadowRenderTarget.get()).size();
    }
};

TEST_F(PlainDecorFixture, AnEmptyAmbiancePassFillsItsSmallTargetOnce)
{
    draw_frame();
    // With no ambiance sprite the picture is one flat grey, so 32 pixels of width hold it as well
    // as 1920.
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 32);
    ASSERT_EQ(ambiance_clears(), 1u);
    EXPECT_EQ(clears_of(view->ambianceRenderTarget.get())[0]->clearColor, fna::Color(128, 128, 128, 255).ToVector4());
    backend->present();
    draw_frame();
    EXPECT_EQ(ambiance_clears(), 0u) << "it still holds its grey";
    // Another darkening is another fill: cleared and darkened once.
    program::config->ambianceFactor = 50;
    // The first frame after the change refills the target and expects 1 clear; the second finds
    // the new fill still valid and expects 0.
    for (const size_t clears : {1u, 0u}) {
        backend->present();
        draw_frame();
        EXPECT_EQ(ambiance_clears(), clears);
    }
    // Every pass drawn: the ambiance target at its quality's size, filled every frame.
    view->drawEveryPass = true;
    for (int32_t frame = 0; frame < 2; ++frame) {
        backend->present();
        draw_frame();
        EXPECT_EQ(view->ambianceRenderTarget->Width(), 1920);
        EXPECT_EQ(ambiance_clears(), 1u);
    }
    // An ambiance sprite needs the whole target again.
    view->drawEveryPass = false;
    scene.add_decor_sprite("A", DecorRoute::ambiance);
    backend->present();
    // The scene's log is kept apart from the backend's commands, so it is emptied here to leave
    // just the next frame's draws.
    scene.log.clear();
    draw_frame();
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 1920);
    EXPECT_EQ(scene.drawn(), (Strings{"A/normal", "U/normal"}));
}

TEST_F(PlainDecorFixture, NothingToCastLeavesOutTheShadowPass)
{
    draw_frame();
    // Decor in the underlay casts nothing, so the target is neither cleared nor multiplied over
    // the scene.
    EXPECT_TRUE(clears_of(view->shadowRenderTarget.get()).empty());
    EXPECT_EQ(shadow_composites(), 0u);
    view->drawEveryPass = true;
    backend->present();
    draw_frame();
    EXPECT_EQ(clears_of(view->shadowRenderTarget.get()).size(), 1u);
    EXPECT_EQ(shadow_composites(), 1u);
    // A drawable on the plane may cast: the pass runs.
    view->drawEveryPass = false;
    TestDrawable& fighter = scene.make("C");
    scene.characterList = {{&fighter, false, true}};
    backend->present();
    scene.log.clear();
    draw_frame();
    EXPECT_EQ(scene.drawn(), (Strings{"C/shadow", "U/normal", "C/lit"}));
    EXPECT_EQ(clears_of(view->shadowRenderTarget.get()).size(), 1u);
}

// A fighter whose shadow covers a box of the shadow target's pixels.
class CastingDrawable final : public ISortedDrawable {
public:
    // The texture is one white pixel, made by its member initialiser before this body fills it.
    // The draw stretches it over the box and tints it black.
    explicit CastingDrawable(fna::Rectangle cast) : _cast(cast)
    {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        _white->SetData(0, pixel);
    }
    void draw(RenderStyleEnum style, bool) override
    {
        // Calls in other styles, such as the lit one, are ignored. A box of zero width draws
        // nothing at all, which gives a caster that is asked for a shadow but leaves none.
        if (style != RenderStyleEnum::shadow || _cast.Width == 0) return;
        _batch->Begin();
        _batch->Draw(_white, _cast, fna::Color::Black());
        _batch->End();
    }
    float DrawOrder() const override { return 0; }
    float GameplayPlaneDrawOrder() const override { return 0; }
    float Slope() const override { return 0; }
    BoundingBox2d_s Bounds() const override { return {0, 0, 1, 1}; }
    DetailEnum IsDetail() const override { return DetailEnum::auto_; }

private:
    fna::Rectangle _cast;
    std::shared_ptr<fna::Texture2D> _white =
        std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
    std::shared_ptr<fna::SpriteBatch> _batch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
};

// The corners of the composite, in main-target pixels and shadow texture coordinates.
struct CompositeBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Returns one box for each multiply of the shadow target over the main target, and an empty vector
// when there was none.
std::vector<CompositeBox> composites(const fna::RecordingBackend& backend, const GameDrawer& view)
{
    std::vector<CompositeBox> found;
    for (const fna::RecordedCommand* command :
         draws_reading(backend.commands(), view.mainRenderTarget.get(), view.shadowRenderTarget.get())) {
        // The box starts inside out, with huge minimums and tiny maximums, so the first vertex
        // sets all eight values.
        CompositeBox box{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const fna::VertexPositionColorTexture& v : backend.vertices_of<fna::VertexPositionColorTexture>(*command)) {
            // The new box is built in full from the old one before it is assigned. The values must
            // follow the field order: both low corners come before their high ones.
            box = {std::min(box.x0, v.Position.X), std::min(box.y0, v.Position.Y), std::max(box.x1, v.Position.X),
                   std::max(box.y1, v.Position.Y), std::min(box.u0, v.TextureCoordinate.X),
                   std::min(box.v0, v.TextureCoordinate.Y), std::max(box.u1, v.TextureCoordinate.X),
                   std::max(box.v1, v.TextureCoordinate.Y)};
        }
        found.push_back(box);
    }
    return found;
}

TEST_F(PlainDecorFixture, TheShadowIsMultipliedOnlyWhereItWasCast)
{
    program::config->gfx->shadowQuality = Quality::high;  // a 960 x 540 target: two pixels a texel
    CastingDrawable fighter(fna::Rectangle{100, 50, 40, 40});
    scene.characterList = {{&fighter, false, true}};
    draw_frame();
    ASSERT_EQ(view->shadowRenderTarget->Width(), 960);
    // Texels 100 to 140 widened by two are 98 to 142, and at two pixels a texel that gives 196 to
    // 284 across. Down, 50 to 90 becomes 48 to 92 and then 96 to 184.
    std::vector<CompositeBox> drawn = composites(*backend, *view);
    ASSERT_EQ(drawn.size(), 1u);
    // Two texels around the cast box (texels 100..140 by 50..90), on the
    // main target's pixels under them; the sprite batch's half-pixel offset
    // may widen the box by a texel on one side.
    EXPECT_NEAR(drawn[0].x0, 196, 2);
    EXPECT_NEAR(drawn[0].y0, 96, 2);
    EXPECT_NEAR(drawn[0].x1, 284, 2);
    EXPECT_NEAR(drawn[0].y1, 184, 2);
    // The box may come out larger than this but not smaller, or the edge of the shadow would be
    // cut off.
    EXPECT_LE(drawn[0].x0, 196);
    EXPECT_GE(drawn[0].x1, 284);
    // Texture coordinates must name the texel under each corner: pixel 196 belongs to texel 98 of
    // 960. A mismatch would shift or stretch the shadow.
    EXPECT_NEAR(drawn[0].u0 * 960, drawn[0].x0 / 2, 1e-3);
    EXPECT_NEAR(drawn[0].v1 * 540, drawn[0].y1 / 2, 1e-3);

    // Every pass drawn: the whole target.
    view->drawEveryPass = true;
    backend->present();
    draw_frame();
    drawn = composites(*backend, *view);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].x1 - drawn[0].x0, 1920);
    EXPECT_FLOAT_EQ(drawn[0].u1 - drawn[0].u0, 1);
    view->drawEveryPass = false;

    // A target whose texels do not cover whole pixels of the render
    // rectangle is multiplied whole: a 1920 x 1200 frame shows its 1920 x
    // 1080 part, over which 600 texel rows stretch.
    view->forceAspectRatio = false;
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1200));
    backend->present();
    draw_frame();
    drawn = composites(*backend, *view);
    // Put back before the assertions below, since a failing ASSERT leaves the test at once and
    // would keep the wrong window size.
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1080));
    // 600 texel rows over 1080 pixels make 1.8 pixels a row, so a box of texels would not end on
    // pixel edges.
    ASSERT_EQ(view->shadowRenderTarget->Height(), 600);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].v1 - drawn[0].v0, 1);
}

TEST_F(PlainDecorFixture, AFighterCastingNothingMultipliesNothing)
{
    // A character on the plane may cast, so the pass runs and clears its target. Nothing is drawn
    // into it, and the multiply is left out.
    CastingDrawable fighter(fna::Rectangle{});
    scene.characterList = {{&fighter, false, true}};
    draw_frame();
    EXPECT_EQ(clears_of(view->shadowRenderTarget.get()).size(), 1u);
    EXPECT_EQ(shadow_composites(), 0u);
}

TEST(DrawnBounds, FollowsTheDrawsIntoItsTargetOnly)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    const auto target = std::make_shared<fna::RenderTarget2D>(device, 100, 50, false, fna::SurfaceFormat::Color,
                                                              fna::DepthFormat::None);
    const auto other = std::make_shared<fna::RenderTarget2D>(device, 100, 50, false, fna::SurfaceFormat::Color,
                                                             fna::DepthFormat::None);
    const auto white = std::make_shared<fna::Texture2D>(device, 1, 1, false, fna::SurfaceFormat::Color);
    fna::SpriteBatch batch(device);
    const auto draw_into = [&](const std::shared_ptr<fna::RenderTarget2D>& into, fna::Rectangle rect) {
        device.SetRenderTarget(into);
        batch.Begin();
        batch.Draw(white, rect, fna::Color::White());
        batch.End();
    };
    DrawnBounds bounds;
    bounds.watch(*target);
    // With nothing drawn yet the box stays empty, even with a margin of two texels asked for.
    EXPECT_TRUE(bounds.texels(2).empty());
    draw_into(target, {10, 5, 20, 10});
    // The draw into the other target would cover all of it, so a box that counted it would reach
    // from edge to edge.
    draw_into(other, {0, 0, 100, 50});
    // The sprite batch's half-pixel offset puts the quad's corners between texels: one more on the low side.
    EXPECT_EQ(bounds.texels(0), (TexelBox{9, 4, 30, 15}));
    draw_into(target, {90, 40, 30, 30});  // past the edge: kept inside
    // The second quad ends at 120 by 70 and is cut to 100 by 50. The margin of two moves the low
    // corner from 9, 4 to 7, 2 and cannot push the high one past the edge.
    EXPECT_EQ(bounds.texels(2), (TexelBox{7, 2, 100, 50}));

    // A world draw of the basic effect: the unit square through its matrices.
    bounds.watch(*target);
    device.SetRenderTarget(target);
    fna::BasicEffect effect(device);
    // Half scale puts the corners at -0.5 and 0.5: texels 25 to 75 across, and 12.5 to 37.5 down,
    // widened outwards to 12 and 38. The second watch started from an empty box, or the earlier
    // quads would still show.
    effect.set_World(fna::Matrix::CreateScale(0.5f, 0.5f, 1));
    effect.set_View(fna::Matrix::Identity());
    effect.set_Projection(fna::Matrix::Identity());
    effect.CurrentTechnique().pass(0).Apply();
    const fna::VertexPositionColor quad[4] = {{{-1, 1, 0}, {}}, {{1, 1, 0}, {}}, {{-1, -1, 0}, {}}, {{1, -1, 0}, {}}};
    device.DrawUserPrimitives(fna::PrimitiveType::TriangleStrip, quad, 0, 2);
    EXPECT_EQ(bounds.texels(0), (TexelBox{25, 12, 75, 38}));
    // A vertex at the eye (w = -z = 0): the whole target.
    effect.set_Projection(fna::Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0});
    // With w at 0 there is no finite position to divide out, so the bounds must assume the largest
    // box; a smaller one could miss drawn texels.
    effect.CurrentTechnique().pass(0).Apply();
    device.DrawUserPrimitives(fna::PrimitiveType::TriangleStrip, quad, 0, 2);
    EXPECT_EQ(bounds.texels(0), (TexelBox{0, 0, 100, 50}));
    // The device is shared, so the watch ends and the target is unbound before these locals are
    // destroyed.
    bounds.stop();
    device.SetRenderTarget(nullptr);
}

TEST_F(PassFixture, AStageFadeLeavesTheFadeTargetBound)
{
    view->startOfSessionTransitionCursor = 0;
    // With a duration of 60, a step of 0.25 takes the cursor from 0 to 0.25, and the shader
    // receives what is left, 1 - 0.25 = 0.75.
    scene.gameFacts.nextLevelTransitionDuration = 60;
    draw_frame(0.25f);
    EXPECT_FLOAT_EQ(view->startOfSessionTransitionCursor, 0.25f);
    EXPECT_EQ(graphics::currentRenderTarget, view->fadeRenderTarget);
    EXPECT_FLOAT_EQ(stageFade->Parameters()["FadeAmount"]->GetValueSingle(), 0.75f);
    EXPECT_EQ(stageFade->Parameters()["FadeDirection"]->GetValueVector2(), (fna::Vector2{-1, 0}));
    EXPECT_EQ(stageFade->CurrentTechnique().index(), 0);
}

TEST_F(PassFixture, QualitySettingsDropPasses)
{
    Configuration::GfxConfig& gfx = *program::config->gfx;
    // Both settings have to go: the shadow blob alone keeps the shadow pass running.
    gfx.shadowQuality = Quality::off;
    gfx.shadowBlobEnabled = false;
    program::config->ambianceFactor = 0;
    scene.physicalObjectList.clear();  // an empty reflection list skips reflections even at ultra
    draw_frame();
    EXPECT_EQ(scene.drawn(), (Strings{"U/normal", "S/lit", "G/normal", "C/lit", "P/lit", "S/lit+", "O/normal"}));
    EXPECT_TRUE(view->shadowRenderTarget == nullptr || view->shadowRenderTarget->IsDisposed());
    // The scene holds an ambiance sprite, but a factor of 0 leaves it undrawn, so the small grey
    // fill stands in for the pass.
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 32);
    ASSERT_EQ(clears_of(view->ambianceRenderTarget.get()).size(), 1u);
    EXPECT_EQ(clears_of(view->ambianceRenderTarget.get())[0]->clearColor, fna::Color(128, 128, 128, 255).ToVector4());
    EXPECT_TRUE(clears_of(view->reflectionRenderTarget.get()).empty());
}

TEST_F(PassFixture, ShadowBlobKeepsTheShadowPassAtTheLowDivisor)
{
    program::config->gfx->shadowQuality = Quality::off;
    draw_frame();
    // The blob's pass runs at an eighth of the main target's width, 1920 / 8 = 240.
    EXPECT_EQ(view->shadowRenderTarget->Width(), 240);
    EXPECT_EQ(scene.drawn()[0], "C/shadow");
}

TEST_F(PassFixture, RetroDrawsTheSceneAt384By216)
{
    scene.levelData = std::make_shared<LevelData>();
    scene.levelData->isBonus = true;  // a bonus level is retro even without a post effect
    draw_frame();
    // Entry 4 is U, the first draw of the main pass, after three shadow draws and one ambiance
    // draw. The shadow target shrinks along with the scene, despite ultra quality.
    EXPECT_EQ(scene.log[4].target, view->retroRenderTarget.get());
    EXPECT_EQ(view->retroRenderTarget->Width(), 384);
    EXPECT_EQ(post->CurrentTechnique().index(), 3);
    EXPECT_EQ(view->shadowRenderTarget->Width(), 384);
    // Each frame asks again: the next one after the level stops being retro draws at full size.
    scene.levelData->isBonus = false;
    scene.log.clear();
    draw_frame();
    EXPECT_NE(scene.log[4].target, view->retroRenderTarget.get());
    EXPECT_NE(view->shadowRenderTarget->Width(), 384);
    // Nothing is kept once a frame is drawn: a draw between frames asks again.
    EXPECT_FALSE(view->frameLooks.has_value());
}

TEST(PassRules, PostTechniqueByModeAndRetro)
{
    // Retro moves noCrt from technique 0 to 2 and none to 3, while crt gives 3 without it.
    EXPECT_EQ(pass_rules::post_technique(PostFx::noCrt, false), 0);
    EXPECT_EQ(pass_rules::post_technique(PostFx::noCrt, true), 2);
    EXPECT_EQ(pass_rules::post_technique(PostFx::none, true), 3);
    EXPECT_EQ(pass_rules::post_technique(PostFx::bloom, false), 1);
    EXPECT_EQ(pass_rules::post_technique(PostFx::crt, false), 3);
}

TEST(PassRules, ReflectionPlaneAndItsFade)
{
    // Each entry pairs the position where a plane starts with its height. At 14.8 the last start
    // not beyond it is 10, so the height is 2.
    const Array<Vec2> planes{Vec2(0, 1), Vec2(10, 2), Vec2(30, 3)};
    const auto at = [&](float cx) { return pass_rules::choose_reflection_plane(planes, cx); };
    EXPECT_FLOAT_EQ(at(14.8f).planeHeight, 2);
    EXPECT_NEAR(at(14.8f).fade, 0.5f, 1e-6);  // 4.8 units past the entry
    // At 20 the camera is 10 units from the starts on both sides, far enough for the full
    // reflection.
    EXPECT_FLOAT_EQ(at(20).fade, 1);
    EXPECT_NEAR(at(25.2f).fade, 0.5f, 1e-5);  // 4.8 units before the next
    EXPECT_FLOAT_EQ(at(-5).planeHeight, 1);   // none below: the first entry
    // NaN compares false with each start, so the choice falls to the first entry, and the fade has
    // to come out as 1 rather than NaN.
    EXPECT_FLOAT_EQ(at(std::nanf("")).planeHeight, 1);
    EXPECT_FLOAT_EQ(at(std::nanf("")).fade, 1);
}

}  // namespace
