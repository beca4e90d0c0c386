#pragma once
// FullScreenEffectData: what a feedback does to the whole screen over a
// duration (a shake, a lighting colour, a fading overlay, a zoom) and the
// strength of the gameplay camera quake it carries. An asset of its own or
// inline in a feedback. Defaults are the constructor's; immutable once read.

#include "core/color.h"
#include "core/fix.h"
#include "persistence/record.h"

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
