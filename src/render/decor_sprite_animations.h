#pragma once
// The per-frame step and the read-outs of the decor sprites' procedural
// animations (the records: schema/decor/decor_sprite_animations.h).
// update() runs once per drawn frame for every animation whose sprite has
// its animations enabled; the read-outs are pure. Rotate and BackAndForth
// follow the view's clock and hold no state. Presentation only: float
// arithmetic and utils::random; a Blink's feedbacks play through the
// feedback player at the sprite's draw position. Degenerate data holds:
// a frequency of 0 or below keeps the current alpha or colour, an
// oscillator count of 0 or below uses one oscillator divided by 1, a
// vibrating quake of mass -1 gives no offset. Main thread; no allocation.

#include "core/color.h"
#include "core/vec2.h"
#include "schema/decor/decor_sprite_animations.h"

class DecorInstance;

namespace decor_animations {

// One frame; quakeAmount is the instance's quake of this frame.
void update(DecorSpriteAnimation& animation, float dt, float quakeAmount, DecorInstance& instance);

float alpha(const DecorSpriteAnimation::BlinkSmooth& blink);
Color_s color(const DecorSpriteAnimation::BlinkSmoothColor& blink);
// The smooth blink's blend from last to next at t (shared with the group's
// colour blink).
float blend_factor(float timer, float frequency, float smoothness);
// Radians at the clock time (seconds).
float rotation(const DecorSpriteAnimation::Rotate& rotate, float time);
Vec2 offset(const DecorSpriteAnimation::BackAndForth& motion, float time, Vec2& flip);
Vec2 offset(const DecorSpriteAnimation::Quake& quake);
// Whether the sprite's first Blink is off (no Blink: on).
bool blinked_off(const DecorObject& sprite);
// Off by its own first Blink or by its parent sprite's.
bool hidden_by_blinks(const DecorObject& sprite);

}  // namespace decor_animations
