// What particles read of their frames is looked up once per animation and
// kept in a slot while the asset cache's version holds; each filling of a
// slot is counted, which is how a reader knows it still holds what it read.
#include "render/shown_frames.h"

#include "persistence/asset_cache.h"
#include "support/one_layer_sprite.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

namespace {

class ShownFrames : public SpriteDrawFixture {};

TEST_F(ShownFrames, ASlotIsFilledAgainOnlyWhenTheAssetCacheMovesOn)
{
    add_texture("tex/a", 4, 4);
    add_sprite("sprites/a", 4, 4, "tex/a");
    const std::shared_ptr<AnimatedSpriteData> asset = one_layer_sprite("sprites/a", 3);
    install("fx/a", asset);
    const AnimatedSpriteData::Animation& animation = *asset->RuntimeAnimArray()[0];

    const ShownAnimation& shown = shown_frames::of(*asset, animation);
    const uint64_t fillings = shown.fillings;
    EXPECT_EQ(shown.frameCount, 3);
    EXPECT_TRUE(shown.frames[2].hasBounds);
    EXPECT_EQ(&shown_frames::of(*asset, animation), &shown);
    EXPECT_EQ(shown.fillings, fillings);

    asset_cache::increment_version();
    EXPECT_EQ(&shown_frames::of(*asset, animation), &shown);
    EXPECT_EQ(shown.fillings, fillings + 1);
    EXPECT_EQ(shown.frameCount, 3);
}

}  // namespace
