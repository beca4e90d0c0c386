#include "render/pass_rules.h"
#include "support/view_fixture.h"

#include "framework/graphics_host.h"

#include <gtest/gtest.h>

namespace {

using Quality = Configuration::EffectQualityEnum;
using PostFx = Configuration::PostFxEnum;
using Strings = std::vector<std::string>;

struct PassFixture : ViewFixture {
    PassFixture()
    {
        Configuration::GfxConfig& gfx = *program::config->gfx;
        gfx.shadowQuality = gfx.ambianceQuality = gfx.reflectionQuality = Quality::ultra;
        scene.sceneDecor = std::make_shared<DecorData>();
        scene.add_decor_sprite("U", DecorRoute::underlay).drawOrder = -5;
        scene.add_decor_sprite("G", DecorRoute::underlay).drawOrder = 0;
        scene.add_decor_sprite("P", DecorRoute::gameplayPlane).planeOrder = 2;
        scene.add_decor_sprite("A", DecorRoute::ambiance);
        scene.add_decor_sprite("O", DecorRoute::overlay).drawOrder = 0.5f;
        character.planeOrder = 1;
        sinking.planeOrder = 3;
        scene.characterList = {{&character, false, true}, {&sinking, false, false}};
        scene.physicalObjectList = {{&pool, nullptr, RenderLayerEnum::pools}};
        view->startOfSessionTransitionCursor = 1;  // the stage has faded in
    }

    TestDrawable& character = scene.make("C");
    SinkingDrawable& sinking = scene.make_sinking("S");
    TestDrawable& pool = scene.make("R");
};

TEST_F(PassFixture, DrawsThePassesInOrder)
{
    program::config->postFx = PostFx::bloom;
    draw_frame();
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
    EXPECT_EQ(scene.log[0].target, view->shadowRenderTarget.get());
    EXPECT_EQ(scene.log[3].target, view->ambianceRenderTarget.get());
    EXPECT_EQ(scene.log[4].target, sceneTarget);
    EXPECT_EQ(scene.log[7].target, view->reflectionRenderTarget.get());
    EXPECT_EQ(scene.log[13].target, sceneTarget);
    EXPECT_TRUE(scene.log[5].onGameplayPlane);
    EXPECT_FALSE(scene.log[6].onGameplayPlane);
    ASSERT_EQ(clears_of(view->shadowRenderTarget.get()).size(), 1u);
    EXPECT_EQ(clears_of(view->shadowRenderTarget.get())[0]->clearColor, (fna::Vector4{1, 1, 1, 1}));
    EXPECT_EQ(clears_of(view->reflectionRenderTarget.get())[0]->clearColor, (fna::Vector4{0, 0, 0, 0}));
    EXPECT_EQ(view->mainRenderTarget->Width(), 1920);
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
        backend->present();
        const fna::RenderTarget2D* scene = view->mainRenderTarget.get();
        const fna::RenderTarget2D* fade = view->fadeRenderTarget.get();
        draw_frame();
        ASSERT_EQ(draws_reading(commands(), fade, scene).size(), 1u) << "the post shader's picture";
        EXPECT_EQ(draws_reading(commands(), scene, fade).size(), everyPass ? 1u : 0u) << "the copy back";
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
    size_t shadow_composites() const
    {
        return draws_reading(commands(), view->mainRenderTarget.get(), view->shadowRenderTarget.get()).size();
    }
};

TEST_F(PlainDecorFixture, AnEmptyAmbiancePassFillsItsSmallTargetOnce)
{
    draw_frame();
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 32);
    ASSERT_EQ(ambiance_clears(), 1u);
    EXPECT_EQ(clears_of(view->ambianceRenderTarget.get())[0]->clearColor, fna::Color(128, 128, 128, 255).ToVector4());
    backend->present();
    draw_frame();
    EXPECT_EQ(ambiance_clears(), 0u) << "it still holds its grey";
    // Another darkening is another fill: cleared and darkened once.
    program::config->ambianceFactor = 50;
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
    scene.log.clear();
    draw_frame();
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 1920);
    EXPECT_EQ(scene.drawn(), (Strings{"A/normal", "U/normal"}));
}

TEST_F(PlainDecorFixture, NothingToCastLeavesOutTheShadowPass)
{
    draw_frame();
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
    EXPECT_EQ(shadow_composites(), 1u);
}

TEST_F(PassFixture, AStageFadeLeavesTheFadeTargetBound)
{
    view->startOfSessionTransitionCursor = 0;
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
    gfx.shadowQuality = Quality::off;
    gfx.shadowBlobEnabled = false;
    program::config->ambianceFactor = 0;
    scene.physicalObjectList.clear();  // an empty reflection list skips reflections even at ultra
    draw_frame();
    EXPECT_EQ(scene.drawn(), (Strings{"U/normal", "S/lit", "G/normal", "C/lit", "P/lit", "S/lit+", "O/normal"}));
    EXPECT_TRUE(view->shadowRenderTarget == nullptr || view->shadowRenderTarget->IsDisposed());
    EXPECT_EQ(view->ambianceRenderTarget->Width(), 32);
    ASSERT_EQ(clears_of(view->ambianceRenderTarget.get()).size(), 1u);
    EXPECT_EQ(clears_of(view->ambianceRenderTarget.get())[0]->clearColor, fna::Color(128, 128, 128, 255).ToVector4());
    EXPECT_TRUE(clears_of(view->reflectionRenderTarget.get()).empty());
}

TEST_F(PassFixture, ShadowBlobKeepsTheShadowPassAtTheLowDivisor)
{
    program::config->gfx->shadowQuality = Quality::off;
    draw_frame();
    EXPECT_EQ(view->shadowRenderTarget->Width(), 240);
    EXPECT_EQ(scene.drawn()[0], "C/shadow");
}

TEST_F(PassFixture, RetroDrawsTheSceneAt384By216)
{
    scene.levelData = std::make_shared<LevelData>();
    scene.levelData->isBonus = true;  // a bonus level is retro even without a post effect
    draw_frame();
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
    EXPECT_EQ(pass_rules::post_technique(PostFx::noCrt, false), 0);
    EXPECT_EQ(pass_rules::post_technique(PostFx::noCrt, true), 2);
    EXPECT_EQ(pass_rules::post_technique(PostFx::none, true), 3);
    EXPECT_EQ(pass_rules::post_technique(PostFx::bloom, false), 1);
    EXPECT_EQ(pass_rules::post_technique(PostFx::crt, false), 3);
}

TEST(PassRules, ReflectionPlaneAndItsFade)
{
    const Array<Vec2> planes{Vec2(0, 1), Vec2(10, 2), Vec2(30, 3)};
    const auto at = [&](float cx) { return pass_rules::choose_reflection_plane(planes, cx); };
    EXPECT_FLOAT_EQ(at(14.8f).planeHeight, 2);
    EXPECT_NEAR(at(14.8f).fade, 0.5f, 1e-6);  // 4.8 units past the entry
    EXPECT_FLOAT_EQ(at(20).fade, 1);
    EXPECT_NEAR(at(25.2f).fade, 0.5f, 1e-5);  // 4.8 units before the next
    EXPECT_FLOAT_EQ(at(-5).planeHeight, 1);   // none below: the first entry
    EXPECT_FLOAT_EQ(at(std::nanf("")).planeHeight, 1);
    EXPECT_FLOAT_EQ(at(std::nanf("")).fade, 1);
}

}  // namespace
