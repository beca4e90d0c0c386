#pragma once
// Sprite effects that level objects keep on their sprites (the global
// pickup, grenade and element looks, an object's lasting effect). Main
// thread, with the game state.

#include "persistence/asset_ref.h"
#include "schema/feedback_data.h"
#include "sprites/animated_sprite.h"

namespace object_effects {

// Adds the effect once (nothing when it already plays). A blank reference,
// or one naming a feedback the data does not hold, adds nothing: a look
// missing from the content must not stop the game.
void add(AnimatedSprite& sprite, AssetRef_s<FeedbackData>& feedback);

}  // namespace object_effects
