// A weapon in player 0's hand on the sample stage, the fighter's frames
// carrying a hand (a weapon dummy) that moves from frame to frame: as the
// fighter stands, walks right and turns left, the weapon sits on the hand of
// the frame shown (mirrored when it faces left), turned as the hand is,
// showing the frame the hand names, and plays its in-hand animation. A deep
// copy stepped quietly on another thread stays equal every frame.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/reflection.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

constexpr const char* weaponSpritePath = "AnimatedSprites/Bat";
constexpr const char* weaponPath = "Pickups/Bat";
constexpr uint8_t stickRight = 128;
constexpr uint8_t stickLeft = 0;
constexpr int32_t frames = 60;

// The hand of frame `i`: it rises and swings back over the frames.
AnimatedSpriteData::WeaponDummy_s hand_of_frame(int32_t i)
{
    AnimatedSpriteData::WeaponDummy_s hand;
    hand.offset = FixVec2(Fix(0x8000) + Fix(0x1000) * Fix::from_int(i), Fix::from_int(1) + Fix(0x800) * Fix::from_int(i));
    hand.rotation = Fix(0x400) * Fix::from_int(i);
    hand.frame = i % 2;
    return hand;
}

// Player 0 stands, walks right, then turns and walks left.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 10; frame < frames; ++frame) {
        Inputs& input = record[static_cast<size_t>(frame)][0];
        input.encodedStickAngle = frame < 35 ? stickRight : stickLeft;
        input.set(Inputs::stickPushedBit);
        input.set(Inputs::stickButtBit);
    }
    return record;
}

class HeldWeaponSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hand on every frame of the fighter's standing, walking and turning.
        const auto fighter = asset_cache::get<AnimatedSpriteData>(String(sample_stage::fighterSpritePath));
        for (const std::shared_ptr<AnimatedSpriteData::Animation>& animation : fighter->animationArray)
            for (int32_t i = 0; i < animation->runtimeFrameArray.Length(); ++i)
                animation->runtimeFrameArray[i].weaponDummyArray = Array<AnimatedSpriteData::WeaponDummy_s>{hand_of_frame(i)};
        auto weaponSprite = std::make_shared<AnimatedSpriteData>();
        weaponSprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{
            sample_stage::body_animation("OnGround", 1, Vec2(1, 1)), sample_stage::body_animation("InHand", 2, Vec2(1, 1))};
        weaponSprite->on_root_asset_modified(String(weaponSpritePath));
        test_support::put_asset(weaponSpritePath, weaponSprite);
        auto weapon = std::make_shared<PickupData>();
        weapon->spriteRef.set_Path(String(weaponSpritePath));
        weapon->weapon = std::make_shared<WeaponData>();
        weapon->weapon->maxLife = Fix::from_int(10);
        test_support::put_asset(weaponPath, weapon);
    }
    void TearDown() override
    {
        test_support::drop_asset<PickupData>(weaponPath);
        test_support::drop_asset<AnimatedSpriteData>(weaponSpritePath);
    }

    SampleStageGame stage{0, 1};
};

TEST_F(HeldWeaponSession, TheWeaponSitsOnTheHandOfTheFrameShownFrameByFrame)
{
    const std::shared_ptr<GameState> live = stage.state;
    const std::shared_ptr<Character> player = live->get_ActiveLevelState()->characterList[0];
    ASSERT_TRUE(player->IsPlayer());
    player->heldPickup = LevelState::create_pickup(AssetRef_s<PickupData>(String(weaponPath)));
    const auto copy = reflection::deep_clone(live);

    const std::vector<FrameInputs> record = scripted_record();
    std::vector<uint64_t> liveHashes;
    bool facedLeft = false;
    bool facedRight = false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        ASSERT_EQ(player->heldPickup != nullptr, true) << "frame " << frame;
        PickupInstance& weapon = *player->heldPickup;
        const AnimatedSpriteData::WeaponDummy_s hand = hand_of_frame(player->sprite->DisplayedFrame());
        const Fix direction = player->get_Direction();
        (direction < Fix() ? facedLeft : facedRight) = true;
        const FixVec2 scale = player->get_Scale();
        EXPECT_EQ(weapon.position, FixVec3(player->X() + hand.offset.x * scale.x * direction,
                                           player->Y() + hand.offset.y * scale.y, player->Z()))
            << "frame " << frame;
        EXPECT_EQ(weapon.rotation, hand.rotation) << "frame " << frame;
        EXPECT_EQ(weapon.flipX, direction < Fix()) << "frame " << frame;
        EXPECT_EQ(weapon.frame, Fix::from_int(hand.frame)) << "frame " << frame;
        EXPECT_EQ(weapon.AnimationName().view_or_empty(), "InHand") << "frame " << frame;
    }
    EXPECT_TRUE(facedLeft && facedRight) << "the walk turned the fighter round";

    const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, record);
    game::state = live;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));
}

}  // namespace
