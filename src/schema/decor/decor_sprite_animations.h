#pragma once
// Decor sprite animations: procedural animations of a decor sprite
// (scrolling, blinking, smooth blinking of alpha or colour, rotation,
// back-and-forth motion, quakes). An abstract family: a stored animation is
// its kind's sub-message under the kind's number (the tag of each
// declaration) and nothing else. Data, read with the decor, and written into
// game dumps with the run-time decor; the members an animation keeps while
// it plays are never stored, copied or compared.

#include "core/color.h"
#include "core/vec2.h"
#include "core/vec4.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"

#include <cstdint>

class DecorObject;

class DecorSpriteAnimation {
public:
    class Scroll;
    class Blink;
    class BlinkSmooth;
    class Rotate;
    class Quake;
    class BlinkSmoothColor;
    class BackAndForth;

    DecorObject* _parent = nullptr;  // the sprite it animates, set when the decor is built

    virtual ~DecorSpriteAnimation() = 0;
    // Restarts the animation (session start, a sprite's animation played with
    // reset); the per-frame step is the view's (render/decor_sprite_animations.cpp).
    virtual void reset() {}
};
inline DecorSpriteAnimation::~DecorSpriteAnimation() = default;
KEX_CLASS(DecorSpriteAnimation, KEX_PROTO_ROOT)

class DecorSpriteAnimation::Scroll final : public DecorSpriteAnimation {
public:
    Vec2 speed;
    bool keepSynced = false;
    bool init = false;
    Vec2 offset;
};
KEX_SUBCLASS(DecorSpriteAnimation::Scroll, DecorSpriteAnimation, 1,
    KEX_FIELD(1, speed),
    KEX_FIELD(2, keepSynced))

class DecorSpriteAnimation::Blink final : public DecorSpriteAnimation {
public:
    enum class BlinkTypeEnum : int32_t { loop = 0, oneShotStartWithOn = 1, oneShotStartWithOff = 2 };

    float onDuration = 1.0f;
    float onDurationAddedRandom = 0;
    AssetRef_s<FeedbackData> onFeedback;
    float offDuration = 1.0f;
    float offDurationAddedRandom = 0;
    AssetRef_s<FeedbackData> offFeedback;
    BlinkTypeEnum type = BlinkTypeEnum::loop;
    bool playFeedbacksOnlyWhenVisible = false;
    float _timer = 0;
    bool _visible = false;

    // By type; a sprite whose animations are off shows its blink on.
    void reset() override;
};
KEX_ENUM(DecorSpriteAnimation::Blink::BlinkTypeEnum, loop, oneShotStartWithOn, oneShotStartWithOff)
KEX_SUBCLASS(DecorSpriteAnimation::Blink, DecorSpriteAnimation, 2,
    KEX_FIELD(1, onDuration).label("ON duration"),
    KEX_FIELD(2, onDurationAddedRandom).label("ON duration added random"),
    KEX_FIELD(5, onFeedback).label("ON Feedback"),
    KEX_FIELD(3, offDuration).label("OFF duration"),
    KEX_FIELD(4, offDurationAddedRandom).label("OFF duration added random"),
    KEX_FIELD(6, offFeedback).label("OFF Feedback"),
    KEX_FIELD(7, type),
    KEX_FIELD(8, playFeedbacksOnlyWhenVisible))

class DecorSpriteAnimation::BlinkSmooth final : public DecorSpriteAnimation {
public:
    float frequency = 1.0f;
    Vec2 range{0.0f, 1.0f};
    float smoothness = 1.0f;
    float randomness = 0.5f;
    float _timer = 0;
    float _alphaNext = 0;
    float _alphaLast = 0;
    float _onOff = 0;
};
KEX_SUBCLASS(DecorSpriteAnimation::BlinkSmooth, DecorSpriteAnimation, 3,
    KEX_FIELD(1, frequency),
    KEX_FIELD(2, range),
    KEX_FIELD(3, smoothness),
    KEX_FIELD(4, randomness))

class DecorSpriteAnimation::BlinkSmoothColor final : public DecorSpriteAnimation {
public:
    float frequency = 1.0f;
    Color_s colorA{255, 255, 255, 255};
    Color_s colorB{255, 0, 0, 255};
    float smoothness = 1.0f;
    float randomness = 0.5f;
    float _timer = 0;
    Vec4 _colorNext;  // channels 0 to 1
    Vec4 _colorLast;
    float _onOff = 0;
};
KEX_SUBCLASS(DecorSpriteAnimation::BlinkSmoothColor, DecorSpriteAnimation, 6,
    KEX_FIELD(1, frequency),
    KEX_FIELD(2, colorA),
    KEX_FIELD(3, colorB),
    KEX_FIELD(4, smoothness),
    KEX_FIELD(5, randomness))

// Rotation at a speed with an oscillation; Rotate and BackAndForth share
// fields 1 to 5.
class DecorSpriteAnimation::Rotate final : public DecorSpriteAnimation {
public:
    float speed = 1.0f;
    float offset = 0;
    float oscAmplitude = 0;
    float oscFrequency = 1.0f;
    int32_t oscRandom = 1;
    Vec2 anchor;
};
KEX_SUBCLASS(DecorSpriteAnimation::Rotate, DecorSpriteAnimation, 4,
    KEX_FIELD(1, speed),
    KEX_FIELD(2, offset),
    KEX_FIELD(4, oscAmplitude).label("Oscillator amount"),
    KEX_FIELD(5, oscFrequency).label("Oscillator speed"),
    KEX_FIELD(3, oscRandom).label("Oscillator random"),
    KEX_FIELD(6, anchor).label("Anchor"))

class DecorSpriteAnimation::BackAndForth final : public DecorSpriteAnimation {
public:
    float speed = 1.0f;
    float offset = 0;
    float oscAmplitude = 0;
    float oscFrequency = 1.0f;
    int32_t oscRandom = 1;
    bool flipOnReturn = false;
    Vec2 motion;
};
KEX_SUBCLASS(DecorSpriteAnimation::BackAndForth, DecorSpriteAnimation, 7,
    KEX_FIELD(1, speed),
    KEX_FIELD(2, offset),
    KEX_FIELD(4, oscAmplitude).label("Oscillator amount"),
    KEX_FIELD(5, oscFrequency).label("Oscillator speed"),
    KEX_FIELD(3, oscRandom).label("Oscillator random"),
    KEX_FIELD(7, flipOnReturn).label("Flip On Return"),
    KEX_FIELD(6, motion).label("Motion"))

class DecorSpriteAnimation::Quake final : public DecorSpriteAnimation {
public:
    enum class QuakeTypeEnum : int32_t { bounceVertical = 0, bounceLeft = 1, bounceRight = 2, vibrate = 3, count = 4 };

    float mass = 1.0f;
    QuakeTypeEnum type = QuakeTypeEnum::bounceVertical;
    float _speed = 0;
    float _position = 0;
};
KEX_ENUM(DecorSpriteAnimation::Quake::QuakeTypeEnum, bounceVertical, bounceLeft, bounceRight, vibrate, count)
KEX_SUBCLASS(DecorSpriteAnimation::Quake, DecorSpriteAnimation, 5,
    KEX_FIELD(1, mass),
    KEX_FIELD(2, type))
