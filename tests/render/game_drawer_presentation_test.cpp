/*
 * Checks how a finished target reaches the window: its scaled size, the gamma applied on the way,
 * and when a plain copy replaces the post shader. Tests bind a target, through
 * setup_mainRenderTarget or a whole draw_frame, and then call draw_mainRenderTarget_on_backBuffer,
 * which draws nothing if no target is bound. The outcome is read from the recorded commands and
 * from the parameters left on the post effect.
 */
#include "render/com.h"
#include "render/view_links.h"
#include "support/view_fixture.h"

#include "framework/graphics_host.h"

#include <gtest/gtest.h>

namespace {

// A pause stack that is not empty is how the view learns that the game is paused.
struct PausedLinks : ViewLinks {
    bool pause_stack_empty() const override { return false; }
};

struct PresentationFixture : ViewFixture {
    std::vector<const fna::RecordedCommand*> back_buffer_commands() const
    {
        std::vector<const fna::RecordedCommand*> found;
        // A command without a render target went to the back buffer. The pointers hold only until
        // the recording changes.
        for (const fna::RecordedCommand& command : commands())
            if (!command.state.renderTarget) found.push_back(&command);
        return found;
    }
};

TEST_F(PresentationFixture, MenuFramesDrawIntoTheScaledMainTarget)
{
    program::config->backbufferScaling = 50;
    view->forceAspectRatio = false;
    // Binds and clears the target without drawing a scene. At 50 percent, 1920 x 1080 becomes 960
    // x 540.
    view->setup_mainRenderTarget();
    EXPECT_EQ(view->mainRenderTarget->Width(), 960);
    EXPECT_EQ(view->mainRenderTarget->Height(), 540);
    EXPECT_EQ(graphics::currentRenderTarget, view->mainRenderTarget);
    ASSERT_EQ(clears_of(view->mainRenderTarget.get()).size(), 1u);

    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    const auto window = back_buffer_commands();
    ASSERT_EQ(window.size(), 2u);  // cleared black, then the frame drawn over it
    EXPECT_EQ(window[0]->clearColor, (fna::Vector4{0, 0, 0, 1}));
    EXPECT_EQ(window[1]->state.textures[0], view->mainRenderTarget.get());
    // The technique and gamma are set on the effect even though the draw itself then goes without
    // the shader.
    EXPECT_EQ(post->CurrentTechnique().index(), 1);
    EXPECT_FLOAT_EQ(post->Parameters()["Gamma"]->GetValueSingle(), 1.0f);
    // A gamma of 1 changes no colour: a plain copy, unless every pass is drawn.
    EXPECT_EQ(window[1]->state.shader.pixelEffect, nullptr);
    view->drawEveryPass = true;
    view->setup_mainRenderTarget();
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    EXPECT_EQ(back_buffer_commands().back()->state.shader.pixelEffect, post.get());
    EXPECT_EQ(back_buffer_commands().back()->state.shader.technique, 1);

    // Texel for texel, the plain copy is the backend's copy between the buffers.
    program::config->backbufferScaling = 100;
    view->drawEveryPass = false;
    view->setup_mainRenderTarget();
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    const fna::RecordedCommand& copied = *back_buffer_commands().back();
    EXPECT_EQ(copied.kind, fna::RecordedCommand::Kind::copy);
    EXPECT_EQ(copied.state.textures[0], view->mainRenderTarget.get());
    // At 100 percent no scaling is needed, so the pixels are copied as they are, with the corner
    // of the render rectangle as their place in the window.
    EXPECT_EQ(copied.copyX, static_cast<int32_t>(graphics::currentRenderRect.x));
    EXPECT_EQ(copied.copyY, static_cast<int32_t>(graphics::currentRenderRect.y));
}

TEST_F(PresentationFixture, GammaOfTheDecorExceptWhilePaused)
{
    program::config->gammaCorrection = 150;
    scene.sceneDecor = std::make_shared<DecorData>();
    scene.sceneDecor->postFx->enableGamma = true;
    scene.sceneDecor->postFx->gamma = 2.0f;
    view->startOfSessionTransitionCursor = 1;
    draw_frame();
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    // The setting of 150 counts as 1.41 and the decor doubles it, so the shader gets 1 / 2.82,
    // about 0.355.
    EXPECT_NEAR(post->Parameters()["Gamma"]->GetValueSingle(), 1.0f / (1.41f * 2.0f), 1e-6);
    EXPECT_EQ(back_buffer_commands().back()->state.shader.pixelEffect, post.get());

    install_view_links(std::make_unique<PausedLinks>());
    draw_frame();
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    // While paused the decor's factor of 2 drops out and the user's setting remains: 1 / 1.41.
    EXPECT_NEAR(post->Parameters()["Gamma"]->GetValueSingle(), 0.70921987f, 1e-6);
}

TEST_F(PresentationFixture, NothingBoundDrawsNothing)
{
    graphics::set_render_target(nullptr);
    const size_t before = commands().size();
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
    // An equal count means that not even the black clear was recorded.
    EXPECT_EQ(commands().size(), before);
}

TEST_F(PresentationFixture, HandEditedSettingsStillGiveAFrame)
{
    view->startOfSessionTransitionCursor = 1;
    // Pairs zero, negative and huge values. Unlimited, a scaling of 100000 percent would ask for a
    // target 1,920,000 pixels wide, and 0 for one with no width, so the size must be kept from 16
    // up to the device's limit.
    for (const int32_t scaling : {0, -50, 100000}) {
        for (const int32_t factor : {-1000000, 0, 100000}) {
            program::config->backbufferScaling = scaling;
            program::config->ambianceFactor = factor;
            program::config->gammaCorrection = factor;
            draw_frame();
            GameDrawer::draw_mainRenderTarget_on_backBuffer();
            EXPECT_GE(view->mainRenderTarget->Width(), 16);
            EXPECT_LE(view->mainRenderTarget->Width(), graphics::get_MaxTextureSize());
        }
    }
}

}  // namespace
