#pragma once
// FullScreenEffectData: what a feedback does to the whole screen over a
// duration (a shake, a lighting colour, a fading overlay, a zoom) and the
// strength of the gameplay camera quake it carries. An asset of its own or
// inline in a feedback. Defaults are the constructor's; immutable once read.
//
// The curves take t, the remaining time of a playing instance (from duration
// down to 0), and c = t / duration; a duration of 0 or less takes c = 1 (a
// looping effect has a negative one). They are presentation, defined in
// src/render/full_screen_effect_data.cpp: the shake reads the screen-shake
// setting, whether the game is paused and the view's clock, and draws its
// direction from utils::random. Constants are single precision.

#include "core/color.h"
#include "core/fix.h"
#include "core/vec2.h"
#include "core/record.h"

#include <cstdint>

class FullScreenEffectData {
public:
    enum class shakeStyle : int32_t { omni, omniRampUpDown, vertical, horizontal, verticalBounce, verticalBounceMore,
                                      forwardBounce, oceanWaves, omniRampUp };
    // count is a bound, accepted in data; it is no ramp.
    enum class zoomStyle : int32_t { constant, zoomIn, zoomOut, zoomInOut, count };

    float duration = 0;  // seconds
    float screenShakeDistance = 0;
    shakeStyle style = shakeStyle::omni;
    Color_s darkenScreen = Color_s::white;
    float zoomFactor = 1.0f;
    Fix quakeAmount;  // 0 or less: no quake
    bool isDecorative = false;
    Color_s brightenScreen = Color_s::transparent;
    bool brightToDark = false;
    bool quakeOnDestroyables = true;
    zoomStyle zoomRamp = zoomStyle::constant;
    float zoomSmoothness = 0;

    // The screen's offset this frame.
    Vec2 get_screen_shake_vector(float t) const;
    // darkenScreen while 0 <= t <= duration, else white.
    Color_s get_screen_lighting(float t) const;
    // brightenScreen faded by the time (out with brightToDark, else in), or
    // transparent.
    Color_s get_screen_colorOverlay(float t) const;
    // The zoom to show and keep for the next frame.
    float get_screen_zoom(float t, float previousZoom) const;
};
KEX_ENUM(FullScreenEffectData::shakeStyle, omni, omniRampUpDown, vertical, horizontal, verticalBounce,
         verticalBounceMore, forwardBounce, oceanWaves, omniRampUp)
KEX_ENUM(FullScreenEffectData::zoomStyle, constant, zoomIn, zoomOut, zoomInOut, count)
KEX_CLASS(FullScreenEffectData,
    KEX_FIELD(1, duration),
    KEX_FIELD(2, screenShakeDistance),
    KEX_FIELD(3, style),
    KEX_FIELD(4, darkenScreen),
    KEX_FIELD(5, zoomFactor),
    KEX_FIELD(6, quakeAmount),
    KEX_FIELD(7, isDecorative),
    KEX_FIELD(8, brightenScreen),
    KEX_FIELD(9, brightToDark),
    KEX_FIELD(10, quakeOnDestroyables),
    KEX_FIELD(11, zoomRamp),
    KEX_FIELD(12, zoomSmoothness),
    KEX_PROTO_ROOT)
