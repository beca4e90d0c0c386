#include "gameplay/objects/object_effects.h"

#include "persistence/asset_cache.h"
#include "schema/animated_sprite_effect_data.h"
#include "schema/feedback_data.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<FeedbackData> glow()
{
    auto feedback = std::make_shared<FeedbackData>();
    feedback->receiverSpriteEffectData = std::make_shared<AnimatedSpriteEffectData>();  // a look the object receives
    return feedback;
}

}  // namespace

// The answer of the asset cache is kept between steps: the look comes on the
// step after the data gained it, and stays off once the data lost it.
TEST(ObjectEffects, ALookIsAddedOnceTheDataHoldsItAndNotAfterItWasRemoved)
{
    const String path("fx/object_effects_glow");
    AssetRef_s<FeedbackData> reference(path);
    AnimatedSprite sprite;
    for (int32_t step = 0; step < 3; ++step) object_effects::add(sprite, reference);
    EXPECT_EQ(sprite.effectList.Count(), 0);

    asset_cache::add_asset_object(path, type_of<FeedbackData>(), box(glow()));
    object_effects::add(sprite, reference);
    EXPECT_EQ(sprite.effectList.Count(), 1);
    object_effects::add(sprite, reference);
    EXPECT_EQ(sprite.effectList.Count(), 1);  // once

    sprite.remove_all_feedbacks();
    asset_cache::remove_asset_object(path, type_of<FeedbackData>());
    object_effects::add(sprite, reference);
    EXPECT_EQ(sprite.effectList.Count(), 0);

    AssetRef_s<FeedbackData> blank;
    object_effects::add(sprite, blank);
    EXPECT_EQ(sprite.effectList.Count(), 0);
}
