// Playing an animated sprite: the fixed-point frame advance, root motion,
// frame commands, backward starts, effect timers and anchors.
#include "sprites/animated_sprite.h"

#include "gameplay/function_context.h"
#include "core/random_generator.h"
#include "gameplay/game.h"
#include "render/animated_sprite_test_assets.h"
#include "support/record_test.h"

namespace {

using Mode = AnimatedSprite::AnimationMode;

// Puts one asset with four animations in the cache under the path the sprite refers to. The cache
// and game::state outlive a test, so TearDown clears both. Tests that change a frame reach it by
// index, so the order of the animations matters: "Ten" is 0.
class Playback : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        asset_cache::add_asset_object(String("test/sprite"), type_of<AnimatedSpriteData>(), box(asset));
    }
    void TearDown() override
    {
        asset_cache::remove_asset_object(String("test/sprite"), type_of<AnimatedSpriteData>());
        game::state = nullptr;
    }

    std::shared_ptr<AnimatedSpriteData> asset =
        make_asset({make_animation("Ten", 10), make_animation("Trail", 4, 2), make_animation("Six", 6),
                    make_animation("Empty", 0)});
    AnimatedSprite sprite{String("test/sprite")};
};

TEST_F(Playback, AOneShotEntersItsLastFrameOnceClampsAndFinishes)
{
    sprite.play_animation(String("Ten"), -1, Mode::OneShot, true, false, Fix(0x88000));  // 8.5
    // 8.5 + 2 = 10.5 lies past the end and is clamped to frame 9. The motion is frame 9's
    // displacement, 0.09, counted once although the step goes further.
    const FixVec2 motion = sprite.update_animation(Fix::from_int(2), false);
    EXPECT_EQ(sprite.frame, Fix::from_int(9));
    EXPECT_TRUE(sprite.finished);
    EXPECT_EQ(motion, FixVec2(Vec2{0.09f, 0}));
}

TEST_F(Playback, FramesAreEnteredWhenTheirWholePartChanges)
{
    sprite.play_animation(String("Ten"), -1, Mode::Loop, true, false, Fix(0xC000));  // 0.75
    // 0.75 + 0.5 = 1.25 enters frame 1 and returns its 0.01. Below, 0.1 + 0.2 = 0.3 keeps the
    // whole part at 0, so no frame is entered and nothing moves.
    EXPECT_EQ(sprite.update_animation(Fix(0x8000), false), FixVec2(Vec2{0.01f, 0}));
    sprite.frame = Fix(0x199A);  // 0.1
    EXPECT_EQ(sprite.update_animation(Fix(0x3333), false), FixVec2());
    sprite.flipX = true;
    sprite.frame = Fix(0x1C000);
    // 1.75 + 1 = 2.75 enters frame 2, whose 0.02 is mirrored on x by flipX.
    EXPECT_EQ(sprite.update_animation(Fix::from_int(1), false), FixVec2(Vec2{-0.02f, 0}));
}

TEST_F(Playback, ALoopRunsThroughItsTrailFramesWhichAOneShotStopsBefore)
{
    sprite.play_animation(String("Trail"), -1, Mode::Loop, true, false, Fix());
    // Four frames less a trail of two leave two playable ones. The loop still shows frames 2 and 3
    // before it returns to 0, while the one-shot below is clamped to frame 1 even by a step of
    // five.
    EXPECT_EQ(sprite.FrameCount(), 2);
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < 4; ++i) {
        sprite.update_animation(false);
        shown.push_back(sprite.DisplayedFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 0}));
    sprite.play_animation(String("Trail"), -1, Mode::OneShot, true, false, Fix());
    sprite.update_animation(Fix::from_int(5), false);
    EXPECT_EQ(sprite.DisplayedFrame(), 1);
}

TEST_F(Playback, BackwardStartsOnTheLastPlayableFrameAndAnEmptyRecordStartsAtZero)
{
    sprite.play_animation(String("Six"), -1, Mode::OneShot, false, false, Fix());
    // A backward start takes the last frame, 6 - 1 = 5. With no frames the same sum would give -1,
    // so the empty animation has to start at 0 and its update must return no motion.
    EXPECT_EQ(sprite.frame, Fix::from_int(5));
    sprite.play_animation(String("Empty"), -1, Mode::OneShot, false, false, Fix());
    EXPECT_EQ(sprite.frame, Fix());
    EXPECT_EQ(sprite.update_animation(false), FixVec2());
    // A requested length of zero finishes at once and leaves the multiplier at 1, so nothing is
    // divided by zero. Six frames asked for in a length of 3 give 6 / 3 = 2.
    sprite.play_animation_scaled(Fix(), String("Six"), -1, Mode::OneShot, true, false, Fix());
    EXPECT_TRUE(sprite.finished);
    EXPECT_EQ(sprite.frameDurationMultiplier, Fix::from_int(1));
    sprite.play_animation_scaled(Fix::from_int(3), String("Six"), -1, Mode::OneShot, true, false, Fix());
    EXPECT_EQ(sprite.frameDurationMultiplier, Fix::from_int(2));
}

TEST_F(Playback, TheGameSpeedScalesTheStep)
{
    game::state = std::make_shared<GameState>();
    game::state->speedFactor = Fix(0x8000);
    sprite.play_animation(String("Ten"), -1, Mode::OneShot, true, false, Fix());
    // The speed factor 0x8000 is one half in 16.16, so a step of 2 moves the sprite by one frame.
    sprite.update_animation(Fix::from_int(2), false);
    EXPECT_EQ(sprite.frame, Fix::from_int(1));
}

// A frame command that notes the sprite it ran for.
class NoteSprite final : public FunctionData {
public:
    void execute(FunctionContext_s& context) override { seen.push_back(context.sprite); }
    // Static, because the test hands the command to the asset and keeps no pointer to it. It has
    // to be cleared before use, as it lives as long as the process.
    static inline std::vector<AnimatedSprite*> seen;
};

TEST_F(Playback, AnEnteredFrameRunsItsCommandWithTheSprite)
{
    asset->animationArray[0]->runtimeFrameArray[3].function = std::make_shared<NoteSprite>();
    NoteSprite::seen.clear();
    sprite.play_animation(String("Ten"), -1, Mode::OneShot, true, true, Fix::from_int(2));
    // From frame 2 a step of 3 lands on 5 and passes over frame 3, whose command must still run,
    // once and with this sprite. The next step, to 6, adds no call.
    sprite.update_animation(Fix::from_int(3), true);
    sprite.update_animation(Fix::from_int(1), false);
    EXPECT_EQ(NoteSprite::seen, std::vector<AnimatedSprite*>{&sprite});
}

TEST_F(Playback, GrabAnchorsStayInsideTheirArrays)
{
    AnimatedSpriteData::GrabDummy_s over;
    over.overSource = true;
    over.angleFrame = -3;
    asset->animationArray[0]->runtimeFrameArray[0].grabDummyArray = Array<AnimatedSpriteData::GrabDummy_s>{over};
    sprite.play_animation(String("Ten"), -1, Mode::OneShot, true, false, Fix());
    // Frame 0 has a single anchor, yet index 5 still answers with that anchor's positive offset,
    // and its angle frame of -3 comes back as 0. Frame 1 has no anchors and gives the negative
    // offset.
    EXPECT_EQ(sprite.get_grab_z_offset(5).raw, 2621);
    EXPECT_EQ(sprite.get_grab_frame(-1), 0);
    sprite.frame = Fix::from_int(1);
    EXPECT_EQ(sprite.get_grab_z_offset(0).raw, -2621);
    // An animation number past the array yields the "Missing" record instead of reading outside
    // it, and the weapon look-up on that record reports false.
    sprite.animationId = 99;
    EXPECT_EQ(sprite.Animation()->name, String("Missing"));
    AnimatedSpriteData::WeaponDummy_s dummy;
    EXPECT_FALSE(sprite.try_get_weapon_dummy(dummy));
}

TEST_F(Playback, ALoopingEffectPausesThirtyUpdatesAndAOneShotEffectGoes)
{
    auto feedback = std::make_shared<FeedbackData>();
    feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    feedback->spriteEffectData->pauseBeforeLoop = 0.5f;
    asset_cache::add_asset_object(String("fx/loop"), type_of<FeedbackData>(), box(feedback));
    AssetRef_s<FeedbackData> reference(String("fx/loop"));
    sprite.add_feedback(reference, true);
    ASSERT_EQ(sprite.effectList.Count(), 1);
    // After 29 updates 0.5 - 29 x 0.016667 = 0.016657 is left, so the pause is still running; the
    // next update takes it just below zero.
    for (int32_t i = 0; i < 29; ++i) sprite.update_effects();
    EXPECT_GT(sprite.effectList[0].pause, 0.0f);
    sprite.update_effects();
    EXPECT_LT(sprite.effectList[0].pause, 0.0f);  // thirty steps of 0.016667 pass 0.5
    sprite.update_effects();
    EXPECT_EQ(sprite.effectList[0].pause, 0.5f);  // the 31st update starts a new run

    // The reference leads to this same object, so the change reaches the effect added next. With a
    // negative pause there is no second run, and the first update drops the effect.
    feedback->spriteEffectData->pauseBeforeLoop = -1;
    sprite.remove_all_feedbacks();
    sprite.add_feedback(reference, true);
    sprite.update_effects();
    EXPECT_EQ(sprite.effectList.Count(), 0);
    asset_cache::remove_asset_object(String("fx/loop"), type_of<FeedbackData>());
}

TEST_F(Playback, ADesyncedEffectDrawsItsPhaseFromTheGameEvenWithANegativePeriod)
{
    game::state = std::make_shared<GameState>();
    game::state->random->init(7);
    game::isUpdating = true;  // added by a step; a sprite played while drawing draws from utils::random
    auto feedback = std::make_shared<FeedbackData>();
    feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    feedback->spriteEffectData->desyncPeriod = true;
    feedback->spriteEffectData->emitPeriod = {-3, 0};
    asset_cache::add_asset_object(String("fx/desync"), type_of<FeedbackData>(), box(feedback));
    AssetRef_s<FeedbackData> reference(String("fx/desync"));
    // A copy of the generator moved on by one draw predicts the state after add_feedback. If the
    // next samples agree, exactly one number was taken, which keeps the game's random sequence in
    // step even with a period of -3.
    RandomGenerator expected = *game::state->random;
    expected.InternalSample();
    sprite.add_feedback(reference, true);
    ASSERT_EQ(sprite.effectList.Count(), 1);
    EXPECT_EQ(sprite.effectList[0].emitDesync, 0);
    EXPECT_EQ(game::state->random->InternalSample(), expected.InternalSample());  // one draw, as for period 0
    asset_cache::remove_asset_object(String("fx/desync"), type_of<FeedbackData>());
    // The flag is global, so it goes back to false for the tests that follow.
    game::isUpdating = false;
}

}  // namespace
