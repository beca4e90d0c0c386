// The view's render targets: the main target of menu frames, the per-frame
// sizes of the scene passes' targets, their release, and the presentation.

#include "render/game_drawer.h"

#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "render/com.h"
#include "render/presentation.h"
#include "render/render_target_setup.h"
#include "render/view_links.h"
#include "render/view_settings.h"
#include "render/view_shaders.h"

namespace {

// Size the scene is worked at in a retro frame, whatever the window's size; 384 by 216 is 16:9.
// setup_frame_targets also gives the retro target exactly this size.
constexpr IntVec2 retroSize{384, 216};

}  // namespace

IntVec2 GameDrawer::main_target_size() const
{
    return render_targets::main_render_target_size(graphics::get_CurrentWindowViewportSize(), forceAspectRatio,
                                                   view_settings().backbufferScaling);
}

void GameDrawer::setup_mainRenderTarget()
{
    // draw_mainRenderTarget_on_backBuffer takes the decor's postFx from this field, so clearing it
    // keeps a decor shown earlier from setting the gamma of a menu frame.
    presentedDecor = nullptr;
    render_targets::setup_render_target(mainRenderTarget, main_target_size());
    // Clear acts on the bound target, so the binding has to come first.
    graphics::set_render_target(mainRenderTarget);
    graphics::get_Device().Clear(fna::Color::Black());
}

void GameDrawer::draw_mainRenderTarget_on_backBuffer()
{
    // The decor and drawEveryPass are read from the installed view, not from this object. Without
    // a view the gamma gets no decor postFx and the flag is false.
    const GameDrawer* view = com::View();
    const std::shared_ptr<DecorData> decor = view ? view->presentedDecor : nullptr;
    const std::shared_ptr<GraphicsConfigData> config = view_shaders::cached_graphics_config();
    const float gamma = presentation::presentation_gamma(view_settings().gammaCorrection, decor ? decor->postFx.get() : nullptr,
                                                         config ? config->postFx.get() : nullptr,
                                                         !view_links().pause_stack_empty());
    presentation::present_bound_target(gamma, view && view->drawEveryPass);
}

void GameDrawer::shutdown()
{
    // A target never made, or set to null by setup_frame_targets, is skipped. The pointers are not
    // reset, so these members still hold disposed objects afterwards.
    for (std::shared_ptr<fna::RenderTarget2D>* target :
         {&mainRenderTarget, &retroRenderTarget, &shadowRenderTarget, &ambianceRenderTarget, &reflectionRenderTarget,
          &fadeRenderTarget, &blurRenderTargetA, &blurRenderTargetB})
        if (*target) (*target)->Dispose();
    if (spriteBatch) spriteBatch->Dispose();
}

// The caller sets retro, fade and pauseBlur in the frame beforehand, and the renderable lists must
// already be filled, as their emptiness decides what is set up here.
void GameDrawer::setup_frame_targets(FrameValues& frame)
{
    using Quality = Configuration::EffectQualityEnum;
    const Configuration& settings = view_settings();
    const Configuration::GfxConfig& gfx = view_gfx();
    frame.mainSize = main_target_size();
    frame.workingSize = frame.retro ? retroSize : frame.mainSize;
    if (frame.retro) render_targets::setup_render_target(retroRenderTarget, retroSize);

    const IntVec2 working = frame.workingSize;
    const bool retro = frame.retro;
    render_targets::setup_scalable_rendertarget(frame.shadowEnabled, shadowRenderTarget, working, gfx.shadowQuality,
                                                1, retro ? 1 : 2, retro ? 2 : 8, false, gfx.shadowBlobEnabled);
    // Read after the setup call above, which is given shadowEnabled. An empty gameplay plane casts
    // nothing, so the pass is dropped unless every pass is forced.
    frame.shadowDrawn = frame.shadowEnabled && (drawEveryPass || !gameplayPlaneRenderableList.empty());
    // A factor of 0 turns the ambiance off whatever quality is configured.
    const Quality ambianceQuality = settings.ambianceFactor == 0 ? Quality::off : gfx.ambianceQuality;
    // With nothing to draw into it the ambiance needs only the small target; ambianceEnabled still
    // follows the quality, as the setup call that would get it is not made.
    if (!drawEveryPass && ambianceRenderableList.empty()) {
        frame.ambianceEnabled = ambianceQuality != Quality::off;
        render_targets::setup_small_render_target(ambianceRenderTarget);
    } else {
        render_targets::setup_scalable_rendertarget(frame.ambianceEnabled, ambianceRenderTarget, working, ambianceQuality,
                                                    1, retro ? 1 : 4, retro ? 4 : 16, true, false);
    }
    frame.ambianceUniform = !drawEveryPass && (ambianceRenderableList.empty() || !frame.ambianceEnabled);
    // Half the height outside retro: a main size of 1920 by 1080 gives 1920 by 540, while retro
    // keeps the full 384 by 216.
    const IntVec2 reflectionSize = retro ? working : IntVec2(frame.mainSize.x, frame.mainSize.y / 2);
    render_targets::setup_scalable_rendertarget(frame.reflectionEnabled, reflectionRenderTarget, reflectionSize,
                                                gfx.reflectionQuality, 1, retro ? 1 : 2, retro ? 1 : 4, true, false);

    if (is2PassRendered) render_targets::setup_render_target(mainRenderTarget, frame.mainSize);
    else mainRenderTarget = nullptr;
    if (frame.fade != 0 || retro || settings.postFx != Configuration::PostFxEnum::none)
        render_targets::setup_render_target(fadeRenderTarget, frame.mainSize);
    if (frame.pauseBlur || (scene->facts().survivalLevelId >= 0 && frame.fade != 0)) {
        const int32_t width = main_::get_GraphicsConfig()->menuBlurWidth;
        // 0.5625 is 9/16 and the cast drops the fraction: a width of 480 gives 270, one of 500
        // gives 281.
        const IntVec2 blurSize(width, static_cast<int32_t>(static_cast<float>(width) * 0.5625f));
        render_targets::setup_render_target(blurRenderTargetA, blurSize);
        render_targets::setup_render_target(blurRenderTargetB, blurSize);
    }
    // Points at the member and not at the target, so it can be followed even when mainRenderTarget
    // was set to null above.
    frame.sceneTarget = retro ? &retroRenderTarget : &mainRenderTarget;
    if (!zoneEffect) {
        zoneEffect = std::make_shared<fna::BasicEffect>(graphics::get_Device());
        zoneEffect->set_VertexColorEnabled(true);
    }
}
