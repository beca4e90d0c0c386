#pragma once
// GraphicsConfigData: the "GraphicsConfig" data asset that tunes presentation
// (sprite lighting and rim light, shadows, the post effects, level transition
// durations, player and elite-shield colours, the four graphics-quality
// presets, decor and water timings). PostFxSetting: the gamma and bloom of
// the final passes, held by the graphics configuration and by decors.
//
// Construction gives every default, with a new PostFxSetting and four
// missing presets in gfxConfig (missing presets are not written, so a fresh
// record writes no field 52). Units: heights in world pixels above the
// ground, durations in 1/60 s gameplay frames, periods in seconds of the
// gameplay view's clock.
//
// Immutable once read, like every data asset.

#include "core/array.h"
#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/record.h"
#include "schema/configuration.h"

#include <cstdint>
#include <memory>

class PostFxSetting {
public:
    bool enableGamma = false;
    float gamma = 1.0f;
    bool enableBloom = false;
    // Per channel: 0 no bloom, 1 bloom, above 1 over-bright bloom.
    Vec3 bloomAmount{0.0f, 0.0f, 0.0f};
    // Exponent on the base colour that keeps only its brightest parts.
    Vec3 bloomHighlight{1.0f, 1.0f, 1.0f};
};
KEX_CLASS(PostFxSetting,
    KEX_FIELD(5, enableGamma),
    KEX_FIELD(6, gamma),
    KEX_FIELD(7, enableBloom),
    KEX_FIELD(3, bloomAmount),
    KEX_FIELD(4, bloomHighlight))

class GraphicsConfigData {
public:
    GraphicsConfigData();

    // Depth is multiplied by it where characters, balls, thrown objects and
    // shadows are drawn (and, in fixed point, in a move's depth scale).
    float zxVisualRatio = 0.0f;
    float hitFreezeVibrationDistance = 0.015f;
    bool plainLights = false;
    float rimLightFatnessFactor = 0.05f;
    float rimLightBrightnessFactor = 6.5f;
    float rimLightExtraEdge = 0.0f;
    float frontLightBrightnessRatio = 0.5f;
    // 0 leaves pickups unlit, 1 shades them fully.
    float pickupLightingFactor = 0.5f;
    bool hudDrawnBehindCharacters = false;
    std::shared_ptr<PostFxSetting> postFx = std::make_shared<PostFxSetting>();
    bool shadowBlobEnabled = true;
    Vec2 shadowScaleFactor{1.0f, 0.8f};
    float shadowShrinkInAir = 0.9f;    // at 100 px in the air; extrapolated above
    float shadowOpacityBase = 0.2f;
    float shadowOpacityInAir = 0.45f;  // at 100 px in the air; extrapolated above
    float throwableShadowShrinkInAir = 1.0f;
    // 0 keeps a jumping character's shadow in place, 1 moves it as physics says.
    float shadowOffsetWithHeightFactor = 1.0f;
    int32_t menuBlurWidth = 160;  // pixels
    Vec2 defaultLevelFadeDirection{1.0f, 0.0f};
    float weaponBarScale = 0.5f;
    float interactiveSpriteCooldown = 10.0f;
    float rippleParticlesSpawnPeriod = 0.117f;
    float rippleParticlesStaticSpawnPeriod = 1.0f;
    Array<Color_s> gamepadColorByPlayerId;
    Array<Color_s> eliteShieldColors;
    float rotalphWidth = 0.5f;
    float rotalphDepth = 0.5f;
    Color_s toxicReflection{102, 102, 255, 102};
    // Indexed by Configuration::GraphicsQualityEnum low to ultra.
    Array<std::shared_ptr<Configuration::GfxConfig>> gfxConfig;
    int32_t nextLevelSurvivalTransitionDuration = 120;
    int32_t nextLevelSurvivalFirstTransitionDuration = 240;
    int32_t nextLevelTransitionDuration = 34;
    int32_t gotoBonusTransitionDuration1 = 40;
    int32_t gotoBonusTransitionDuration2 = 120;
    int32_t survivalObjectGlitchOutDuration = 120;
};
KEX_CLASS(GraphicsConfigData,
    KEX_FIELD(25, zxVisualRatio),
    KEX_FIELD(11, hitFreezeVibrationDistance),
    KEX_FIELD(43, plainLights),
    KEX_FIELD(18, rimLightFatnessFactor),
    KEX_FIELD(19, rimLightBrightnessFactor),
    KEX_FIELD(24, rimLightExtraEdge),
    KEX_FIELD(26, frontLightBrightnessRatio),
    KEX_FIELD(27, pickupLightingFactor),
    KEX_FIELD(39, hudDrawnBehindCharacters),
    KEX_FIELD(14, postFx),
    KEX_FIELD(6, shadowBlobEnabled),
    KEX_FIELD(7, shadowScaleFactor),
    KEX_FIELD(8, shadowShrinkInAir),
    KEX_FIELD(9, shadowOpacityBase),
    KEX_FIELD(10, shadowOpacityInAir),
    KEX_FIELD(51, throwableShadowShrinkInAir),
    KEX_FIELD(12, shadowOffsetWithHeightFactor),
    KEX_FIELD(53, menuBlurWidth),
    KEX_FIELD(17, defaultLevelFadeDirection),
    KEX_FIELD(20, weaponBarScale),
    KEX_FIELD(1, interactiveSpriteCooldown),
    KEX_FIELD(44, rippleParticlesSpawnPeriod),
    KEX_FIELD(45, rippleParticlesStaticSpawnPeriod),
    KEX_FIELD(46, gamepadColorByPlayerId),
    KEX_FIELD(47, eliteShieldColors),
    KEX_FIELD(48, rotalphWidth),
    KEX_FIELD(49, rotalphDepth),
    KEX_FIELD(50, toxicReflection),
    KEX_FIELD(52, gfxConfig),
    KEX_FIELD(54, nextLevelSurvivalTransitionDuration),
    KEX_FIELD(55, nextLevelSurvivalFirstTransitionDuration),
    KEX_FIELD(56, nextLevelTransitionDuration),
    KEX_FIELD(57, gotoBonusTransitionDuration1),
    KEX_FIELD(58, gotoBonusTransitionDuration2),
    KEX_FIELD(60, survivalObjectGlitchOutDuration),
    KEX_PROTO_ROOT)
