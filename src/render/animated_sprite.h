#pragma once
// AnimatedSprite: the one playing instance of an animated-sprite asset, used
// by characters, level objects, decor, particles and GUI nodes. It is part of
// the simulated state: the frame advances in 16.16 fixed point, the root
// motion of entered frames and their commands belong to the step, and a
// feedback's sprite effects (glow, shield, colorize, palette, continuous
// particles) play on it with their timers. Simulated objects own their
// sprite and write it into game dumps (PickupInstance is its stored kind 2;
// other kinds, such as particle sprites, cannot be written).
//
// _scale, _color and obsoleteFrameDuration are presentation values outside
// the stored form. Main thread only.

#include "core/color.h"
#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "persistence/record.h"
#include "persistence/texture_proxy.h"
#include "schema/animated_sprite_effect_data.h"
#include "schema/feedback_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class AnimatedSprite {
public:
    enum class AnimationMode : int32_t { OneShot = 0, Loop = 1, LoopBackAndForth = 2 };

    // A feedback's sprite effect playing on the sprite: the side it plays
    // (the feedback's source or receiver effect), the time left of the
    // current run and of the pause before the next, and the phase of its
    // periodic particle emission.
    struct FeedbackInstance_s {
        AssetRef_s<FeedbackData> dataRef;
        float timer = 0;  // seconds
        bool isSource = false;
        float pause = 0;  // seconds
        ParticleEmitterInstance_s particleEmitterInstance;
        int32_t emitDesync = 0;  // frames

        // The sprite effect of the instance's side, or none.
        std::shared_ptr<AnimatedSpriteEffectData> Effect();
        // The longer of the effect's run and the feedback's emitter.
        float Duration();
        // Seconds between runs; negative for an effect that plays once.
        float PauseBeforeLoop();
    };

    AnimatedSprite() = default;
    explicit AnimatedSprite(String path) { dataRef.set_Path(std::move(path)); }
    virtual ~AnimatedSprite() = default;

    AssetRef_s<AnimatedSpriteData> dataRef;
    FixVec3 position;  // z orders drawing; off the gameplay plane the display position is (x, y - z)
    bool flipX = false;
    Fix rotation;  // radians
    int32_t animationId = -1;
    AnimationMode Mode = AnimationMode::OneShot;
    bool forward = true;
    Fix frame;
    Fix frameDurationMultiplier = Fix::from_int(1);
    bool finished = false;
    List<FeedbackInstance_s> effectList = List<FeedbackInstance_s>::make();
    bool isBlinking = false;
    bool isVisible = true;
    int32_t glitchTimer = 0;  // frames of the glitch fade-out
    AssetRef_s<TextureProxy> paletteRefOverride;
    Vec2 _scale{1.0f, 1.0f};
    Color_s _color = Color_s::white;
    float obsoleteFrameDuration = 2.0f;
};
KEX_ENUM(AnimatedSprite::AnimationMode, OneShot, Loop, LoopBackAndForth)
KEX_STRUCT(AnimatedSprite::FeedbackInstance_s,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, isSource),
    KEX_FIELD(4, pause),
    KEX_FIELD(5, particleEmitterInstance),
    KEX_FIELD(6, emitDesync))
KEX_CLASS(AnimatedSprite,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(3, position),
    KEX_FIELD(4, flipX),
    KEX_FIELD(5, rotation),
    KEX_FIELD(6, animationId),
    KEX_FIELD(7, Mode),
    KEX_FIELD(8, forward),
    KEX_FIELD(9, frame),
    KEX_FIELD(10, frameDurationMultiplier),
    KEX_FIELD(11, finished),
    KEX_FIELD(12, effectList),
    KEX_FIELD(13, isBlinking),
    KEX_FIELD(14, isVisible),
    KEX_FIELD(15, glitchTimer),
    KEX_FIELD(16, paletteRefOverride),
    KEX_PROTO_ROOT)
