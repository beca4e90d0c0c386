// Burning and toxic ground and a damage wall in a running game on the sample
// stage, the fighters walking through them: the areas hurt, end and go, and a
// deep copy stepped quietly on a second thread keeps the live game's hash
// every frame.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/sprite_data.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// Must outlast the walk and the whole life of both areas, since the test ends by checking that
// they are gone.
constexpr int32_t frames = 600;

// Both players walk right for three seconds, then stand.
std::vector<FrameInputs> walking_record()
{
    // Entries start without input, so the frames from 180 on, which the loop leaves alone, are the
    // standing part.
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 0; frame < 180; ++frame)
        for (int32_t player = 0; player < 2; ++player) {
            Inputs& input = record[static_cast<size_t>(frame)][player];
            input.encodedStickAngle = 128;
            input.set(Inputs::stickPushedBit);
            input.set(Inputs::stickButtBit);
        }
    return record;
}

std::shared_ptr<AnimatedSpriteData> flame_sprite()
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(4);
    const char* names[4] = {"Begin", "Idle", "IdleFlicker", "End"};
    for (int32_t i = 0; i < 4; ++i) {
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->set_Name(String(names[i]));
        // The lengths differ, 3, 4, 5 and 6 frames, so a sprite playing another animation than its
        // copy soon falls out of step with it.
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(3 + i);
        sprite->animationArray[i] = animation;
    }
    // Called last, once the array is filled, and with the path under which the fixture registers
    // the sprite.
    sprite->on_root_asset_modified(String("Tests/Flame"));
    return sprite;
}

// The assets go into a store that outlives the fixture, so TearDown drops each path that SetUp put
// there. They stay registered until the test body ends, which the copy needs because it runs last.
class DamagingGroundCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::put_asset("Tests/Flame", flame_sprite());
        auto fire = std::make_shared<DamageAreaData>();
        fire->spriteRef.set_Path("Tests/Flame");
        fire->hit = std::make_shared<CharacterData::Hit>();
        fire->hit->damages = Fix::from_int(2);
        fire->idleDuration = 120;
        test_support::put_asset("Tests/Fire", fire);
        auto toxic = std::make_shared<DamageAreaData>(*fire);
        // The copied asset starts out sharing the fire's hit object. Clearing the pointer here
        // changes only the toxic asset; the fire keeps its hit and its damage of 2.
        toxic->hit = nullptr;
        // 0x800 raw is 1/32 of a life point per frame, and the wall's 0x400 is half of that, so
        // the fighters survive long enough to walk on.
        toxic->toxicDamagePerFrame = Fix(0x800);
        test_support::put_asset("Tests/Toxic", toxic);
        auto wall = std::make_shared<DamageWallData>();
        wall->spriteRef.set_Path("Tests/Flame");
        wall->toxicDamagePerFrame = Fix(0x400);
        test_support::put_asset("Tests/Wall", wall);
    }
    void TearDown() override
    {
        test_support::drop_asset<AnimatedSpriteData>("Tests/Flame");
        test_support::drop_asset<DamageAreaData>("Tests/Fire");
        test_support::drop_asset<DamageAreaData>("Tests/Toxic");
        test_support::drop_asset<DamageWallData>("Tests/Wall");
    }
};

TEST_F(DamagingGroundCopy, AQuietCopyOnAnotherThreadFollowsTheLiveGame)
{
    SampleStageGame stage(4, 2);
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    // In the first player's way: burning ground, then poisoned ground.
    const Character& first = *level.characterList[0];
    std::vector<std::shared_ptr<DamageAreaInstance>> areas;
    // Offsets to the right of the first player, the way the record walks: the fire is reached
    // after 2.0 and the toxic ground after 5.0.
    for (const auto& [path, ahead] : {std::pair{"Tests/Fire", 2}, std::pair{"Tests/Toxic", 5}})
        areas.push_back(level.spawn_damage_area(AssetRef_s<DamageAreaData>(String(path)),
                                                FixVec3(first.X() + Fix::from_int(ahead), Fix(), first.Z())));
    level.spawn_damage_wall(AssetRef_s<DamageWallData>(String("Tests/Wall")), FixVec3(Fix::from_int(12), Fix(), -Fix::from_int(3)),
                            FixVec2(Fix::from_int(2), Fix::from_int(6)), Fix(0x4000));
    // Cloned after the areas and the wall were spawned and before the first frame, so both games
    // start from the same state. Spawning anything later would put it in the live game only.
    const auto copy = reflection::deep_clone(live);
    const std::vector<FrameInputs> record = walking_record();
    std::vector<uint64_t> liveHashes;
    bool poisoned = false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        // One hash per frame rather than one at the end, so a difference that later evens out is
        // still found.
        liveHashes.push_back(state_hash(*live));
        // The slowdown runs out after the fighter leaves the poison, so it is gathered over all
        // frames instead of being read once at the end.
        for (const std::shared_ptr<Character>& character : level.characterList) poisoned |= character->toxicSlowdownTimer > 0;
    }
    // -1 would mean that the fire never hit a character. The area has left the level by now and is
    // readable only because `areas` still holds it.
    EXPECT_GE(areas[0]->firstHitTime, 0) << "the fire burnt someone";
    EXPECT_TRUE(poisoned);
    for (const auto& area : areas) EXPECT_FALSE(level.physicalObjectList.Contains(area)) << "burnt out and gone";
    // The live game has finished all its frames when the copy starts. Any changing state the two
    // still shared would have moved on already and would show as a different hash.
    EXPECT_EQ(quiet_copy_hashes(copy, record), liveHashes);
}

}  // namespace
