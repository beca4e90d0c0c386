/*
 * Works out how large render targets may be and recreates them when that size changes. Each
 * creation here goes through setup_render_target, which clamps the size first, so its callers may
 * pass zero or oversized sides. The caller's shared_ptr is compared, disposed and replaced in
 * place.
 */
#include "render/render_target_setup.h"

#include "core/float_math.h"
#include "core/utils_math_vectors.h"
#include "framework/graphics_host.h"

#include <algorithm>
#include <limits>

namespace render_targets {

namespace {

constexpr int32_t minimumSide = 16;
constexpr int32_t disabledSide = 32;

int32_t side_in_range(int64_t side)
{
    return static_cast<int32_t>(std::clamp<int64_t>(side, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

IntVec2 clamp_render_target_size(IntVec2 size, int32_t maxTextureSize)
{
    // A device limit below 16 counts as 16, so the minimum applied on return cannot exceed max.
    const int64_t max = std::max<int64_t>(maxTextureSize, minimumSide);
    int64_t width = std::max<int64_t>(size.x, 0);
    int64_t height = std::max<int64_t>(size.y, 0);
    // The longer side becomes max and the other follows: 8000 x 2000 with max 4096 gives 4096 x
    // 1024. When both are too large and height is longer, the second branch handles it.
    if (width > max && width >= height) {
        height = max * height / width;
        width = max;
    } else if (height > max) {
        width = max * width / height;
        height = max;
    }
    return {side_in_range(std::max<int64_t>(width, minimumSide)), side_in_range(std::max<int64_t>(height, minimumSide))};
}

void setup_render_target(std::shared_ptr<fna::RenderTarget2D>& target, IntVec2 size)
{
    const IntVec2 wanted = clamp_render_target_size(size, graphics::get_MaxTextureSize());
    // Compares with the clamped size, not the requested one; otherwise a 10 x 10 request would
    // recreate its 16 x 16 target on every call.
    if (target && !target->IsDisposed() && target->Width() == wanted.x && target->Height() == wanted.y) return;
    if (target && !target->IsDisposed()) target->Dispose();
    target = std::make_shared<fna::RenderTarget2D>(graphics::get_Device(), wanted.x, wanted.y, false,
                                                   fna::SurfaceFormat::Color, fna::DepthFormat::None);
}

void setup_scalable_rendertarget(bool& enabled, std::shared_ptr<fna::RenderTarget2D>& target, IntVec2 size,
                                 Configuration::EffectQualityEnum quality, int32_t divisorUltra, int32_t divisorHigh,
                                 int32_t divisorLow, bool keepSmallWhenOff, bool forceOn)
{
    using Quality = Configuration::EffectQualityEnum;
    if (!forceOn && quality == Quality::off) enabled = false;
    if (enabled) {
        // A forced pass whose quality is off lands on divisorLow. The division is by integers, so
        // the chosen divisor must not be zero: 1920 x 1080 by 4 gives 480 x 270.
        const int32_t divisor = quality == Quality::ultra ? divisorUltra : quality == Quality::high ? divisorHigh : divisorLow;
        setup_render_target(target, IntVec2(size.x / divisor, size.y / divisor));
    } else if (keepSmallWhenOff) {
        setup_small_render_target(target);
    } else if (target && !target->IsDisposed()) {
        target->Dispose();
    }
}

void setup_small_render_target(std::shared_ptr<fna::RenderTarget2D>& target)
{
    setup_render_target(target, IntVec2(disabledSide, disabledSide));
}

IntVec2 main_render_target_size(IntVec2 windowViewportSize, bool forceAspectRatio, int32_t backbufferScaling)
{
    Vec2 base(static_cast<float>(windowViewportSize.x), static_cast<float>(windowViewportSize.y));
    if (forceAspectRatio) base = math::get_bounds_for_aspect_ratio(base, 16.0f / 9.0f).Size();
    const double scale = backbufferScaling / 100.0;
    const auto scaled = [scale](float side) {
        // Clamped while still a double, because converting an out-of-range double to int32_t is
        // undefined. A side of 1080 at 75 percent gives 810.
        const double value = std::clamp(static_cast<double>(side) * scale, 0.0, double(std::numeric_limits<int32_t>::max()));
        return static_cast<int32_t>(value);
    };
    return {scaled(base.x), scaled(base.y)};
}

}  // namespace render_targets
