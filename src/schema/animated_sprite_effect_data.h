#pragma once
// AnimatedSpriteEffectData: what a feedback puts on an animated sprite for a
// while (glow, shield, colorize, palette swap, continuous particle emission).
// An asset of its own or inline in a feedback. Defaults are the
// constructor's; the sprite that plays it owns the playing. Immutable once
// read, like every data asset.

#include "core/color.h"
#include "core/int_vec.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/texture_proxy.h"
#include "schema/particle_vocabulary.h"
#include "schema/sprite_data.h"

#include <cstdint>

class AnimatedSpriteEffectData {
public:
    bool emitParticles = false;
    IntVec2 emitPeriod;  // frames; with desyncPeriod a sprite starts at a random offset below x
    int32_t particleLife = 50;
    AnimatedParticlesManager::FadeEnum particleFade = AnimatedParticlesManager::FadeEnum::none;
    Color_s particleColor = Color_s::white;
    AnimatedParticlesManager::BlendEnum particleColorize = AnimatedParticlesManager::BlendEnum::colorize;
    AssetRef_s<AnimatedSpriteData> particleSprite;
    Vec3 emitOffset;
    Vec3 particleVelocity;
    bool useGlow = false;
    Color_s glowColor;
    float glowRadius = 0;
    float glowBias = 0;
    float duration = 0;  // seconds
    Vec2 particleRotation;
    bool useShield = false;
    Color_s shieldColor;
    float shieldSpread = 0;
    Vec2 shieldAngle;
    float glowAnim = 0;
    float pauseBeforeLoop = -1.0f;  // seconds; negative plays the effect once
    bool emitOverWholeSurface = false;
    bool useColorize = false;
    Color_s colorizeColor = Color_s::white;
    bool desyncPeriod = false;
    AssetRef_s<TextureProxy> palette;
};
KEX_CLASS(AnimatedSpriteEffectData,
    KEX_FIELD(1, emitParticles),
    KEX_FIELD(2, emitPeriod),
    KEX_FIELD(3, particleLife),
    KEX_FIELD(4, particleFade),
    KEX_FIELD(5, particleColor),
    KEX_FIELD(6, particleColorize),
    KEX_FIELD(7, particleSprite),
    KEX_FIELD(8, emitOffset),
    KEX_FIELD(9, particleVelocity),
    KEX_FIELD(10, useGlow),
    KEX_FIELD(11, glowColor),
    KEX_FIELD(12, glowRadius),
    KEX_FIELD(13, glowBias),
    KEX_FIELD(14, duration),
    KEX_FIELD(15, particleRotation),
    KEX_FIELD(16, useShield),
    KEX_FIELD(17, shieldColor),
    KEX_FIELD(18, shieldSpread),
    KEX_FIELD(19, shieldAngle),
    KEX_FIELD(20, glowAnim),
    KEX_FIELD(21, pauseBeforeLoop),
    KEX_FIELD(22, emitOverWholeSurface),
    KEX_FIELD(23, useColorize),
    KEX_FIELD(24, colorizeColor),
    KEX_FIELD(25, desyncPeriod),
    KEX_FIELD(26, palette),
    KEX_PROTO_ROOT)
