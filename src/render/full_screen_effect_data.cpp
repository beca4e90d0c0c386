/*
 * Works out a full-screen effect's shake, lighting, overlay and zoom for a moment t. By the
 * arithmetic t is time left: cursor() gives 1 at the start and 0 at the end. The shake also
 * depends on the player's setting, the pause state and, for some styles, random numbers or the
 * view's clock.
 */
#include "schema/full_screen_effect_data.h"

#include "core/random_generator.h"
#include "core/utils_math.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/view_links.h"
#include "schema/configuration.h"

#include <cmath>

namespace {

constexpr float reducedShake = 0.33f;

bool game_is_paused() { return !view_links().pause_stack_empty(); }

Configuration::ScreenShakeEnum screen_shake_setting()
{
    return program::config ? program::config->screenShake : Configuration::ScreenShakeEnum::all;
}

bool in_range(float t, float duration) { return t >= 0 && t <= duration; }

// A zero duration would divide by zero: such an effect shows as at its start.
float cursor(float t, float duration) { return duration > 0 ? t / duration : 1.0f; }

uint8_t scaled_channel(uint8_t channel, float k)
{
    // Clamping before the narrowing cast keeps a factor outside 0 to 1 from wrapping round. A
    // channel of 200 at 0.333 gives 66.
    return static_cast<uint8_t>(math::clamp(static_cast<int32_t>(std::trunc(channel * k)), 0, 255));
}

}  // namespace

Vec2 FullScreenEffectData::get_screen_shake_vector(float t) const
{
    float m = 1.0f;
    switch (screen_shake_setting()) {
    case Configuration::ScreenShakeEnum::none: return Vec2::zero;
    case Configuration::ScreenShakeEnum::slamsAndStarMoves:
        // This setting drops decorative effects altogether and plays the rest at 0.33 of their
        // strength.
        if (isDecorative) return Vec2::zero;
        m = reducedShake;
        break;
    default: break;
    }
    // Ocean waves go on during a pause, as they follow the view's animationTime instead of t.
    if (style != shakeStyle::oceanWaves && game_is_paused()) return Vec2::zero;
    if (duration > 0 && t < 0) return Vec2::zero;
    const float c = cursor(t, duration);
    const float d = screenShakeDistance;
    // Counts sixtieths of a second; the cosine of a quarter turn per count makes one full swing
    // every four.
    const float f = t * 60.0f;
    switch (style) {
    case shakeStyle::omni: return utils::random.get_direction() * (d * c * m);
    // Zero at both ends and full at the middle: c = 0.5 gives the whole distance.
    case shakeStyle::omniRampUpDown: return utils::random.get_direction() * (d * (1.0f - math::abs(2.0f * c - 1.0f)) * m);
    case shakeStyle::vertical: return {0.0f, -d * c * c * math::cos(f * math::half_pi) * m};
    case shakeStyle::horizontal: return {d * c * c * math::cos(f * math::half_pi) * m, 0.0f};
    // The sine is zero at c = 1, so the bounce starts from rest, and c squared fades it out. At c
    // = 2/3 the sine peaks and the offset is 4/9 of the distance.
    case shakeStyle::verticalBounce: return {0.0f, d * c * c * math::sin((1.0f - c) * (1.5f * math::pi)) * m};
    case shakeStyle::verticalBounceMore: return {0.0f, d * c * c * math::sin((1.0f - c * c) * math::two_pi) * m};
    case shakeStyle::forwardBounce: return {d * c * c * math::sin((1.0f - c) * (1.5f * math::pi)) * m, 0.0f};
    case shakeStyle::oceanWaves: {
        const GameDrawer* view = com::View();
        const float time = view ? view->animationTime : 0.0f;
        // One wave lasts 5 units of animationTime, and the signed power keeps the downward half.
        return {0.0f, d * math::pow_signed(math::sin(time * math::two_pi / 5.0f), 0.8f) * m};
    }
    case shakeStyle::omniRampUp: return utils::random.get_direction() * (d * (1.0f - c) * m);
    }
    return Vec2::zero;
}

Color_s FullScreenEffectData::get_screen_lighting(float t) const
{
    // Both ends of the duration count as inside; beyond them white leaves the picture undarkened.
    return in_range(t, duration) ? darkenScreen : Color_s::white;
}

Color_s FullScreenEffectData::get_screen_colorOverlay(float t) const
{
    if (!in_range(t, duration) || brightenScreen.IsZero()) return Color_s::transparent;
    const float c = cursor(t, duration);
    // brightToDark starts at full strength and fades out; otherwise the overlay builds up towards
    // the end.
    const float k = brightToDark ? c : 1.0f - c;
    return {scaled_channel(brightenScreen.r, k), scaled_channel(brightenScreen.g, k), scaled_channel(brightenScreen.b, k),
            scaled_channel(brightenScreen.a, k)};
}

float FullScreenEffectData::get_screen_zoom(float t, float previousZoom) const
{
    float z = 1.0f;
    if (in_range(t, duration)) {
        const float c = cursor(t, duration);
        switch (zoomRamp) {
        case zoomStyle::constant: z = zoomFactor; break;
        // With zoomFactor 1.2, zoomIn goes from 1.2 to 1 as c falls, zoomOut from 1 to 1.2, and
        // zoomInOut from 1 through 1.2 at the middle and back.
        case zoomStyle::zoomIn: z = (zoomFactor - 1.0f) * c + 1.0f; break;
        case zoomStyle::zoomOut: z = zoomFactor + c * (1.0f - zoomFactor); break;
        case zoomStyle::zoomInOut: z = zoomFactor + (1.0f - zoomFactor) * math::abs(1.0f - 2.0f * c); break;
        default: break;
        }
    }
    // Smoothness is the share of the previous zoom that is kept: from 1.0 towards 1.2 at 0.75
    // gives 1.05. After the effect z is 1, so repeated calls ease the zoom back when the
    // smoothness is between 0 and 1.
    return (previousZoom - z) * zoomSmoothness + z;
}
