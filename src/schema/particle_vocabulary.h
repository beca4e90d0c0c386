#pragma once
// The persisted vocabulary of the particle pool: how its particles fade,
// are coloured and move. Shared by the particle emitter and the sprite
// effect, which both name these enumerations in data.

#include "persistence/record.h"

#include <cstdint>

struct AnimatedParticlesManager {
    enum class FadeEnum : int32_t { none, fadeIn, fadeOut, fadeInOut, blinkOut, count };
    enum class BlendEnum : int32_t { colorize, colorAdditive, colorizePremult, replace, replaceAdditive, multiply,
                                     premultiply, count };
    enum class BehaviorEnum : int32_t { none, bounce, leaves, fireFly, count };
};
KEX_ENUM(AnimatedParticlesManager::FadeEnum, none, fadeIn, fadeOut, fadeInOut, blinkOut, count)
KEX_ENUM(AnimatedParticlesManager::BlendEnum, colorize, colorAdditive, colorizePremult, replace, replaceAdditive,
         multiply, premultiply, count)
KEX_ENUM(AnimatedParticlesManager::BehaviorEnum, none, bounce, leaves, fireFly, count)
