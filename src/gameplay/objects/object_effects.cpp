#include "gameplay/objects/object_effects.h"

#include "persistence/asset_cache.h"
#include "persistence/type_of.h"

namespace object_effects {

void add(AnimatedSprite& sprite, AssetRef_s<FeedbackData>& feedback)
{
    if (feedback.IsNull() || sprite.feedback_is_playing(feedback)) return;
    if (!asset_cache::contains_asset(feedback.Path(), type_of<FeedbackData>())) return;
    sprite.add_feedback(feedback, false);
}

}  // namespace object_effects
