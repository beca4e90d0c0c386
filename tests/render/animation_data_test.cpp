// Animation look-ups of an animated-sprite asset: slots, names, the main
// hurt box, proxies and their sprite swaps.
#include "render/animated_sprite_test_assets.h"

#include "support/log_capture.h"
#include "support/record_test.h"

namespace {

using Box = AnimatedSpriteData::Box_s;

class AnimationData : public RecordTest {};

// Builds a one-frame animation whose hurt box is the second entry behind a default box, so a
// look-up that simply took the first box would give a wrong result.
std::shared_ptr<AnimatedSpriteData::Animation> with_hurt_box(const std::string& name, BoundingBox2d_s box)
{
    auto animation = make_animation(name, 1);
    Box hurt;
    hurt.type = CollisionBoxEnum::hurtOverride;
    hurt.box = box;
    animation->boxArray = Array<Box>{Box{}, hurt};
    return animation;
}

TEST_F(AnimationData, SlotsAreFilledByExactNamesAndTheLaterOfTwoNamesWins)
{
    auto asset = make_asset({make_animation("Idle", 1), make_animation("Walk", 1), make_animation("Stand", 1),
                             make_animation("Stand", 1), make_animation("walk", 1)});
    EXPECT_EQ(asset->get_animation_id(AnimationEnum::Walk, true), 1);
    // "Stand" stands at 2 and 3, and the later one wins for both the slot and the name. The
    // lower-case "walk" at 4 does not displace "Walk" at 1, because names are compared with their
    // case.
    EXPECT_EQ(asset->get_animation_id(AnimationEnum::Stand, true), 3);
    EXPECT_EQ(asset->get_animation_id(String("Stand")), 3);
    // An animation without a slot still reads as Stand here, so _enum alone does not tell whether
    // a slot was filled.
    EXPECT_EQ(asset->animationArray[0]->_enum, AnimationEnum::Stand);  // "Idle" fills no slot
    EXPECT_EQ(asset->animationArray[4]->_enum, AnimationEnum::Stand);
    EXPECT_EQ(asset->get_animation(String("nothing"))->name, String("Missing"));
    EXPECT_EQ(asset->get_animation_id(String()), -1);
}

TEST_F(AnimationData, AMissingSlotIsLoggedUnlessSilent)
{
    auto asset = make_asset({make_animation("Idle", 1)});
    // Created after the asset, so lines written while the asset was set up do not count. The last
    // check expects a single line, from the look-up that was not silent.
    LogLinesSince log;
    EXPECT_EQ(asset->get_animation_id(AnimationEnum::Crouch, true), -1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(asset->get_animation(AnimationEnum::Crouch)->name, String("Missing"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[Error] Did not find default anim: Crouch"});
}

// The upper corner decides the box: its x is mirrored to both sides and its y is joined to the
// ground at 0, in ascending order. {0.5, 1.8} gives -0.5 to 0.5 and 0 to 1.8; a y of -0.2 gives
// -0.2 to 0. In the second case the first animation has no hurt box, and the default of -1 to 1 by
// 0 to 4 is used although "Kick" has one.
TEST_F(AnimationData, TheMainHurtBoxStandsSymmetricOnTheGround)
{
    const struct {
        std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations;
        FixBoundingBox2d_s expected;
    } cases[] = {
        {{with_hurt_box("Idle", {{-1, -1}, {0.4f, -0.2f}}), make_animation("Walk", 1)},
         FixBoundingBox2d_s(FixVec2(Vec2{-0.4f, -0.2f}), FixVec2(Vec2{0.4f, 0}))},
        {{make_animation("Punch", 1), with_hurt_box("Kick", {{-0.3f, 0.2f}, {0.5f, 1.8f}})},
         FixBoundingBox2d_s(Fix::from_int(-1), Fix(), Fix::from_int(1), Fix::from_int(4))},
        {{with_hurt_box("Kick", {{-0.3f, 0.2f}, {0.5f, 1.8f}})},
         FixBoundingBox2d_s(FixVec2(Vec2{-0.5f, 0}), FixVec2(Vec2{0.5f, 1.8f}))},
    };
    for (const auto& c : cases) EXPECT_EQ(make_asset(c.animations)->MainHurtBox(), c.expected);
}

TEST_F(AnimationData, AProxySwapsSpritesByNormalisedPathUnlessItHasAPaletteAndALoopingChainPlaysMissing)
{
    for (const char* path : {"sprites/other", "sprites/hero_arm"})
        asset_cache::add_asset_object(String(path), type_of<SpriteData>(), box(std::make_shared<SpriteData>()));
    auto base = make_asset({make_animation("Stand", 2)});
    asset_cache::add_asset_object(String("test/base"), type_of<AnimatedSpriteData>(), box(base));
    auto proxy = std::make_shared<AnimatedSpriteData>();
    proxy->baseSprite.set_Path(String("test/base"));
    AnimatedSpriteData::SpriteReplace_s swap;
    // Has to match "sprites/hero_arm" below: upper case, the accent and the space are evened out
    // before paths are compared.
    swap.path = String("Sprites/Héro Arm");
    swap.spriteRef.set_Path(String("sprites/other"));
    proxy->spriteReplaceArray = Array<AnimatedSpriteData::SpriteReplace_s>{swap};
    // Called once the swaps are in place, because this step indexes them by path.
    proxy->on_root_asset_modified(String("test/proxy"));
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String("sprites/hero_arm"));
    EXPECT_EQ(proxy->get_spriteRef(layer).Path(), String("sprites/other"));
    // The proxy has no animations of its own; both answers come from the base sprite's single
    // "Stand".
    EXPECT_EQ(proxy->get_animation_id(AnimationEnum::Stand, true), 0);
    EXPECT_EQ(proxy->RuntimeAnimArray().Length(), 1);

    auto paletted = std::make_shared<AnimatedSpriteData>(*proxy);
    // The copy brings the proxy's finished swap table along. It is dropped so that the result
    // depends on the palette alone, with which the layer keeps its own sprite.
    paletted->_spriteReplaceByPath = nullptr;
    paletted->paletteRef.set_Path(String("palettes/p1"));
    paletted->on_root_asset_modified(String("test/paletted"));
    EXPECT_EQ(paletted->get_spriteRef(layer).Path(), String("sprites/hero_arm"));

    auto loop = std::make_shared<AnimatedSpriteData>();
    loop->baseSprite.set_Path(String("test/loop"));
    asset_cache::add_asset_object(String("test/loop"), type_of<AnimatedSpriteData>(), box(loop));
    // The asset names itself as its base. The walk along the chain must end with an empty array
    // rather than go round forever.
    EXPECT_EQ(loop->RuntimeAnimArray().Length(), 0);
    asset_cache::remove_asset_object(String("test/loop"), type_of<AnimatedSpriteData>());
    asset_cache::remove_asset_object(String("test/base"), type_of<AnimatedSpriteData>());
    for (const char* path : {"sprites/other", "sprites/hero_arm"})
        asset_cache::remove_asset_object(String(path), type_of<SpriteData>());
}

TEST_F(AnimationData, ABoxIsActiveFromItsTimeForItsDuration)
{
    Box box;
    box.time = 3;
    box.duration = 1;
    // The interval is half open: time 3 with duration 1 covers 3 up to but not including 4.
    EXPECT_TRUE(box.is_active(3.0f));
    EXPECT_FALSE(box.is_active(4.0f));
    EXPECT_FALSE(box.is_active(2.9f));
}

}  // namespace
