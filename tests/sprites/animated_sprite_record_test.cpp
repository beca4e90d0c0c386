// The stored form of the run-time animated sprite and its feedback instances.
#include "sprites/animated_sprite.h"

#include "support/proto_fields.h"
#include "support/record_test.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Sprite = std::shared_ptr<AnimatedSprite>;

class AnimatedSpriteRecord : public RecordTest {};

TEST_F(AnimatedSpriteRecord, ANewSpriteWritesEveryValueButTheEmptyEffectList)
{
    // A new sprite's list is empty, so field 12, which holds the effects, is missing from the
    // numbers expected below. Field 2 is missing both here and in the test that adds an effect.
    const std::string bytes = proto_write(std::make_shared<AnimatedSprite>());
    EXPECT_EQ(field_numbers(bytes), (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}));
    const Sprite back = proto_read<Sprite>(bytes);
    EXPECT_EQ(back->animationId, -1);
    EXPECT_TRUE(back->forward);
    EXPECT_EQ(back->frameDurationMultiplier, Fix::from_int(1));
    EXPECT_TRUE(back->isVisible);
    EXPECT_EQ(back->effectList.Count(), 0);
}

TEST_F(AnimatedSpriteRecord, AFilledSpriteComesBackEqual)
{
    expect_default_and_filled_round_trip(type_of<AnimatedSprite>());
    expect_default_and_filled_round_trip(type_of<AnimatedSprite::FeedbackInstance_s>());
}

TEST_F(AnimatedSpriteRecord, AnEffectIsStoredWithAnEmptyEmitterThatReadingLeavesAlone)
{
    auto sprite = std::make_shared<AnimatedSprite>();
    AnimatedSprite::FeedbackInstance_s playing;
    playing.dataRef.set_Path(String("fx/glow"));
    playing.timer = 0.5f;
    // A value other than the default, so the empty emitter message checked below shows that the
    // emitter's state is left out on purpose and not because there was nothing to write.
    playing.particleEmitterInstance.leftToEmit = 2.5f;
    sprite->effectList.Add(playing);
    const std::string bytes = proto_write(sprite);
    EXPECT_EQ(field_numbers(bytes), (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    // The instance alone: its emitter (field 5) is an empty message, and a
    // stream holding anything there leaves the emitter as it was.
    const std::string instance = proto_write(playing);
    EXPECT_EQ(field_numbers(instance), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // 0x2A is field 5 with wire type 2 (5 << 3 | 2 = 42), and 0x00 is its length.
    EXPECT_NE(instance.find(proto_bytes({0x2A, 0x00})), std::string::npos);
    AnimatedSprite::FeedbackInstance_s present;
    present.particleEmitterInstance.leftToEmit = 7.0f;
    // The appended bytes are a second field 5 of five bytes: 0x0D is field 1 as a fixed 32-bit
    // value, and 00 00 80 3F is 1.0f. The emitter must keep its 7.0f, while path and timer still
    // come from the stream.
    const auto back = proto_read(instance + proto_bytes({0x2A, 0x05, 0x0D, 0x00, 0x00, 0x80, 0x3F}), present);
    EXPECT_EQ(back.particleEmitterInstance.leftToEmit, 7.0f);
    EXPECT_EQ(back.dataRef.Path(), String("fx/glow"));
    EXPECT_EQ(back.timer, 0.5f);
}

TEST_F(AnimatedSpriteRecord, AnUndeclaredPlayModeIsRefused)
{
    auto sprite = std::make_shared<AnimatedSprite>();
    sprite->Mode = static_cast<AnimatedSprite::AnimationMode>(3);
    EXPECT_ANY_THROW(proto_write(sprite));
    // 0x38 is field 7 as a varint (7 << 3 | 0), here with value 3. The same field with value 2 is
    // accepted below, so it is the value that is refused and not the field.
    EXPECT_ANY_THROW(proto_read<Sprite>(proto_bytes({0x38, 0x03})));
    EXPECT_EQ(proto_read<Sprite>(proto_bytes({0x38, 0x02}))->Mode, AnimatedSprite::AnimationMode::LoopBackAndForth);
}

}  // namespace
