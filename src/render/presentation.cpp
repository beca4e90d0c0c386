/*
 * Folds the gamma settings into one factor and puts the bound render target onto the window with
 * it. Presenting keeps a fixed order: the post shader gets its parameter, the target is unbound,
 * the window is cleared to black, and the image is then either copied by the backend or drawn as
 * one sprite.
 */
#include "render/presentation.h"

#include "core/float_math.h"
#include "framework/framework_backend.h"
#include "framework/framework_pending_draws.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "render/view_shaders.h"

#include <algorithm>
#include <cmath>

namespace presentation {

namespace {

constexpr int32_t presentTechnique = 1;
// 1.41 to the power of +-20 still leaves a finite reciprocal in single precision.
constexpr double maxGammaExponent = 20.0;

}  // namespace

float presentation_gamma(int32_t gammaCorrection, const PostFxSetting* decorPostFx, const PostFxSetting* configPostFx,
                         bool paused)
{
    // Dividing by 100.0 keeps the fraction: a setting of 150 gives exponent 1 and gamma 1.41, and
    // 50 gives -1 and about 0.71.
    const double exponent = std::clamp(gammaCorrection / 100.0 * 2.0 - 2.0, -maxGammaExponent, maxGammaExponent);
    float gamma = static_cast<float>(std::pow(1.41, exponent));
    if (!paused) {
        if (decorPostFx && decorPostFx->enableGamma) gamma *= decorPostFx->gamma;
        if (configPostFx && configPostFx->enableGamma) gamma *= configPostFx->gamma;
    }
    return gamma;
}

void present_bound_target(float gamma, bool shadeAtUnitGamma)
{
    const std::shared_ptr<fna::Effect> post = view_shaders::post();
    if (post) {
        view_shaders::set_parameter(*post, view_shaders::postGamma, 1.0f / gamma);
        view_shaders::select_technique(*post, presentTechnique);
    }
    // Holds its own reference, so the target is still at hand as the source once the call below
    // has unbound it.
    const std::shared_ptr<fna::RenderTarget2D> target = graphics::currentRenderTarget;
    if (!target) return;
    graphics::set_render_target(nullptr);
    fna::GraphicsDevice& device = graphics::get_Device();
    device.Clear(fna::Color::Black());
    const Rect_s rect = graphics::currentRenderRect;
    const fna::Rectangle onto{float_math::truncate_to_int32(rect.x), float_math::truncate_to_int32(rect.y),
                              float_math::truncate_to_int32(rect.width), float_math::truncate_to_int32(rect.height)};
    const bool plain = gamma == 1.0f && !shadeAtUnitGamma;
    // Texel for texel, the plain copy needs no pixel shaded.
    if (plain && onto.Width == target->Width() && onto.Height == target->Height()) {
        // The copy goes straight to the backend, so draws still held back have to be issued before
        // it.
        fna::flush_pending_draws();
        device.backend().copy(*target, nullptr, onto.X, onto.Y);
        return;
    }
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    // Opaque overwrites the black instead of blending by the target's alpha. With a null effect
    // SpriteBatch uses its own shader and no gamma is applied.
    batch.Begin(fna::SpriteSortMode::Immediate, fna::BlendState::Opaque(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::Default(), fna::RasterizerState::CullNone(), plain ? nullptr : post,
                fna::Matrix::Identity());
    batch.Draw(target, onto, fna::Color::White());
    batch.End();
}

}  // namespace presentation
