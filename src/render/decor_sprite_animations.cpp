/*
 * Advances the timers, scroll offsets and quake motion of sprite animations, and turns them into
 * the alpha, colour, angle, offset and flip that drawing applies. update() picks the step by exact
 * type; a kind without a step passes through unchanged. The two smooth blinks share next_period(),
 * which draws the next target, and blend_factor(), which moves towards it while the timer runs
 * from 1 / frequency down to 0. Rotate and BackAndForth share phase(), which counts in turns.
 */
#include "render/decor_sprite_animations.h"
#include "core/exact_cast.h"

#include "core/float_math.h"
#include "gameplay/game.h"
#include "render/decor_sprites.h"
#include "render/feedback_players.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor/decor_object.h"
#include "schema/decor/decor_random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace decor_animations {

namespace {

// The timer value of a Blink that has toggled for the last time.
constexpr float largestFloat = std::numeric_limits<float>::max();
// Uneven ratios keep the summed waves apart: all four come together again only after 10 periods of
// the first.
constexpr float oscillatorFactors[4] = {1.0f, 1.4f, 1.7f, 2.3f};

DecorObject::Sprite* sprite_of(const DecorSpriteAnimation& animation)
{
    DecorObject* parent = animation._parent;
    // as_sprite() answers with a const pointer, so it serves only as the test and the parent
    // itself is cast.
    return parent && decor_sprites::as_sprite(*parent) ? static_cast<DecorObject::Sprite*>(parent) : nullptr;
}

void update_scroll(DecorSpriteAnimation::Scroll& scroll, float dt)
{
    // An unsynchronised scroll starts once at a random point of its first 60 seconds: speed 0.1
    // and a draw of 0.5 give an offset of 3.
    if (!scroll.keepSynced && !scroll.init) {
        scroll.offset = scroll.speed * (decor_unit_draw(utils::random) * 60.0f);
        scroll.init = true;
    }
    const DecorObject::Sprite* sprite = sprite_of(scroll);
    scroll.offset = scroll.offset + scroll.speed * (dt * (sprite ? decor_sprites::speed_modifier(*sprite) : 1.0f));
}

void update_blink(DecorSpriteAnimation::Blink& blink, float dt, DecorInstance& instance)
{
    if (blink._timer != largestFloat) blink._timer -= dt;
    // Written so that a NaN timer stops here too. The timer is set afresh below, so one call
    // toggles at most once however long the frame was.
    if (!(blink._timer < 0)) return;
    blink._visible = !blink._visible;
    const bool loop = blink.type == DecorSpriteAnimation::Blink::BlinkTypeEnum::loop;
    const float duration = blink._visible ? blink.onDuration : blink.offDuration;
    const float added = blink._visible ? blink.onDurationAddedRandom : blink.offDurationAddedRandom;
    // With a duration of 2, an added random of 1 and a draw of 0.25 the loop waits 2.25 seconds.
    blink._timer = loop ? duration + decor_unit_draw(utils::random) * added : largestFloat;
    AssetRef_s<FeedbackData>& feedback = blink._visible ? blink.onFeedback : blink.offFeedback;
    if (feedback.IsNull()) return;
    DecorObject::Sprite* sprite = sprite_of(blink);
    if (sprite == nullptr) return;
    // is_visible() reads flags and conditions but no blinks, so the off feedback can still play
    // once _visible is false.
    if (blink.playFeedbacksOnlyWhenVisible && !decor_sprites::is_visible(*sprite, instance)) return;
    feedback_data::play_at_position(feedback, decor_sprites::draw_position(*sprite), 1.0f, 1.0f, true);
}

template <class Value, class Blink, class Draw>
void next_period(Blink& blink, Value& last, Value& next, Draw draw)
{
    // _onOff alternates between 0 and 1, and randomness pulls it towards a free draw: 1 with
    // randomness 0.5 and a draw of 0.2 gives 0.6. The caller has checked that the frequency is
    // above 0, and the old target becomes the start so the blend doesn't jump.
    blink._onOff = 1 - blink._onOff;
    blink._timer = 1 / blink.frequency;
    last = next;
    next = draw(blink._onOff + blink.randomness * (decor_unit_draw(utils::random) - blink._onOff));
}

void update_quake(DecorSpriteAnimation::Quake& quake, float dt, float q)
{
    using QuakeType = DecorSpriteAnimation::Quake::QuakeTypeEnum;
    if (quake.type == QuakeType::vibrate) {
        // For a vibration the position is a charge that drains in real time; capped at 2, it lasts
        // two seconds at most. A drain slightly below 0 is clamped away on the next call.
        quake._position = std::clamp(quake._position + q, 0.0f, 2.0f);
        if (quake._position > 0) quake._position -= dt;
        return;
    }
    // A new quake replaces the speed, less for a heavier mass: a quake of 1 gives 0.25 at mass 0
    // and about 0.094 at mass 5.
    if (q > 0) quake._speed = q * 0.75f / (quake.mass * quake.mass / 5 + 3);
    if (quake._position == 0 && quake._speed == 0) return;
    quake._speed -= static_cast<float>(game::Gravity()) * 60 * dt;
    quake._position += quake._speed;
    if (quake._position <= 0) {
        // Below the floor at 0 a fast fall bounces with 66% of its speed and depth. At mass 1 the
        // limit is -0.05: a speed of -0.1 turns into 0.066, while -0.04 comes to rest.
        if (quake._speed < -0.025f * (quake.mass + 1)) {
            quake._speed = -0.66f * quake._speed;
            quake._position = -0.66f * quake._position;
        } else {
            quake._speed = 0;
            quake._position = 0;
        }
    }
    // Bad data (NaN, infinities) comes to rest instead of spreading.
    if (!std::isfinite(quake._speed) || !std::isfinite(quake._position)) quake._speed = quake._position = 0;
}

// The result is in turns. With two oscillators and an amplitude of 0.5 each wave reaches 0.125, so
// together they sway by 0.25 at most.
float phase(float offset, float speed, float amplitude, float frequency, int32_t oscRandom, float time)
{
    float a = offset + time * speed;
    const int32_t n = std::clamp(oscRandom, 1, 4);
    const float divisor = oscRandom > 0 ? static_cast<float>(oscRandom) : 1.0f;
    for (int32_t i = n - 1; i >= 0; --i)
        a += static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(time * frequency * oscillatorFactors[i]))) *
             0.5f * amplitude / divisor;
    return a;
}

}  // namespace

void update(DecorSpriteAnimation& animation, float dt, float quakeAmount, DecorInstance& instance)
{
    if (auto* scroll = exact_cast<DecorSpriteAnimation::Scroll>(&animation)) return update_scroll(*scroll, dt);
    if (auto* blink = exact_cast<DecorSpriteAnimation::Blink>(&animation)) return update_blink(*blink, dt, instance);
    if (auto* smooth = exact_cast<DecorSpriteAnimation::BlinkSmooth>(&animation)) {
        smooth->_timer -= dt;
        if (smooth->_timer >= 0 || !(smooth->frequency > 0)) return;
        next_period(*smooth, smooth->_alphaLast, smooth->_alphaNext,
                    [&](float f) { return smooth->range.x + (smooth->range.y - smooth->range.x) * f; });
        return;
    }
    if (auto* tint = exact_cast<DecorSpriteAnimation::BlinkSmoothColor>(&animation)) {
        tint->_timer -= dt;
        if (tint->_timer >= 0 || !(tint->frequency > 0)) return;
        const Vec4 a = tint->colorA;
        const Vec4 b = tint->colorB;
        // One factor drives all four channels, so the colour stays on the line between colorA and
        // colorB.
        next_period(*tint, tint->_colorLast, tint->_colorNext, [&](float f) {
            return Vec4{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
        });
        return;
    }
    if (auto* quake = exact_cast<DecorSpriteAnimation::Quake>(&animation)) update_quake(*quake, dt, quakeAmount);
}

float blend_factor(float timer, float frequency, float smoothness)
{
    // t runs from 0 to 1 over the period, and smoothness mixes in an eased curve: frequency 2 and
    // timer 0.375 give t = 0.25, which becomes about 0.156 at smoothness 1.
    const float t = 1 - timer * frequency;
    return t + smoothness * (t * t * (3 - 2 * t) - t);
}

float alpha(const DecorSpriteAnimation::BlinkSmooth& blink)
{
    // A negative smoothness turns blending off: the value jumps once per period.
    if (blink.smoothness < 0) return blink._alphaLast;
    return blink._alphaLast + (blink._alphaNext - blink._alphaLast) * blend_factor(blink._timer, blink.frequency, blink.smoothness);
}

Color_s color(const DecorSpriteAnimation::BlinkSmoothColor& blink)
{
    const Vec4 last = blink._colorLast;
    const Vec4 next = blink._colorNext;
    if (blink.smoothness < 0) return Color_s(last);
    const float f = blend_factor(blink._timer, blink.frequency, blink.smoothness);
    return Color_s(Vec4{last.x + (next.x - last.x) * f, last.y + (next.y - last.y) * f, last.z + (next.z - last.z) * f,
                        last.w + (next.w - last.w) * f});
}

float rotation(const DecorSpriteAnimation::Rotate& rotate, float time)
{
    return phase(rotate.offset, rotate.speed, rotate.oscAmplitude, rotate.oscFrequency, rotate.oscRandom, time) * 2 *
           std::numbers::pi_v<float>;
}

Vec2 offset(const DecorSpriteAnimation::BackAndForth& motion, float time, Vec2& flip)
{
    const float a = phase(motion.offset, motion.speed, motion.oscAmplitude, motion.oscFrequency, motion.oscRandom, time);
    // Written on each path, so the caller need not initialise it.
    flip = {1, 1};
    const float turn = 2 * std::numbers::pi_v<float> * a;
    if (motion.flipOnReturn) {
        // The cosine has the sign of the sine's slope, so the flip follows the travel: at phase
        // 0.5 it is -1, and a positive motion is on its way back.
        const float c = float_math::cos(turn);
        flip.x = c * motion.motion.x >= 0 ? 1.0f : -1.0f;
        flip.y = c * motion.motion.y >= 0 ? 1.0f : -1.0f;
    }
    return motion.motion * float_math::sin(turn);
}

Vec2 offset(const DecorSpriteAnimation::Quake& quake)
{
    using QuakeType = DecorSpriteAnimation::Quake::QuakeTypeEnum;
    switch (quake.type) {
    case QuakeType::bounceVertical: return {0, quake._position};
    case QuakeType::bounceLeft: return {quake._position, 0};
    case QuakeType::bounceRight: return {-quake._position, 0};
    case QuakeType::vibrate: {
        // A mass of -1 would divide by zero below.
        if (quake.mass == -1) return {0, 0};
        // p falls from 1 to 0 as the charge drains, shrinking the shake with it: at mass 10 the
        // swing starts at 0.03 * 6 = 0.18.
        const float p = quake._position / 2;
        const float k = quake.mass / 10 + 5;
        return {float_math::sin(200 * p * p / (quake.mass + 1)) * 0.03f * k * p,
                float_math::cos(300 * p * p / (quake.mass + 1)) * 0.03f * k * p};
    }
    default: return {0, 0};
    }
}

bool blinked_off(const DecorObject& object)
{
    const auto* sprite = decor_sprites::as_sprite(object);
    const auto* blink = sprite ? sprite->first_animation<DecorSpriteAnimation::Blink>() : nullptr;
    return blink != nullptr && !blink->_visible;
}

bool hidden_by_blinks(const DecorObject& sprite)
{
    // Looks one level up only; a blink further above does not count.
    return blinked_off(sprite) || (sprite._parent != nullptr && blinked_off(*sprite._parent));
}

}  // namespace decor_animations
