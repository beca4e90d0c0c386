// A game stepped here and a deep copy of it stepped quietly on another
// thread with the same inputs stay deep-equal, frame after frame; the copy
// reads its own inputs, never the live game's; steady frames allocate
// nothing.
#include "gameplay/characters/character.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "schema/character_data.h"
#include "schema/level_data.h"
#include "support/alloc_counter.h"
#include "support/running_level.h"

#include <array>
#include <thread>
#include <vector>

namespace {

using FrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

class Determinism : public RunningLevel {
protected:
    void SetUp() override
    {
        RunningLevel::SetUp();
        auto fighter = std::make_shared<CharacterData>();
        fighter->maxLife = Fix::from_int(120);
        put("characters/fighter", fighter);
        Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playables(4);
        for (auto& playable : playables) {
            playable = std::make_shared<MetaGameConfigData::PlayableCharacter>();
            playable->characterRef.set_Path("characters/fighter");
        }
        root->metaGameConfig->playableCharacterArray = playables;

        auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
        grid->position = FixVec2(Fix::from_int(4), Fix::from_int(2));
        auto scene = std::make_shared<LevelObject::Group>();
        scene->childArray = Array<std::shared_ptr<LevelObject>>{grid};
        auto stage = std::make_shared<LevelData>();
        stage->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
        stage->on_root_asset_modified("levels/stage");
        put("levels/stage", stage);
        mode->levelRef.set_Path("levels/stage");
        // The game mode gives the players their life before a stage.
        for (int32_t slot = 0; slot < 4; ++slot) {
            global->playerArray[slot].innerPlayableIndex = slot + 1;
            global->playerArray[slot].life = Fix::from_int(120);
        }
        global->randomSeed = 1234;

        live = std::make_shared<GameState>();
        live->initialize(true);
        for (int32_t i = 0; i < 30; ++i)
            live->get_ActiveLevelState()->spawn_npc(AssetRef_s<CharacterData>(String("characters/fighter")),
                                                     FixVec3(Fix::from_int(i), Fix(), Fix::from_int(-1)), -1, -1,
                                                     String(), 0, -1, Fix::from_int(-1));
    }
    void TearDown() override
    {
        game::state = nullptr;
        RunningLevel::TearDown();
    }

    // Seeded inputs of a whole run, one record per player and frame.
    static std::vector<FrameInputs> scripted_inputs(int32_t frames)
    {
        RandomGenerator random;
        random.init(77);
        std::vector<FrameInputs> inputs(static_cast<size_t>(frames));
        for (FrameInputs& frame : inputs)
            for (auto& record : frame)
                record = {static_cast<uint8_t>(random.Next() & 0xff), static_cast<uint8_t>(random.Next() & 0xff)};
        return inputs;
    }

    std::shared_ptr<GameState> live;
};

TEST_F(Determinism, AQuietCopyOnAnotherThreadMatchesEveryFrame)
{
    constexpr int32_t frames = 600;
    const std::vector<FrameInputs> inputs = scripted_inputs(frames);
    const auto copy = reflection::deep_clone(live);
    ASSERT_TRUE(reflection::deep_equals(copy, live));
    ASSERT_EQ(live->get_ActiveLevelState()->characterList.Count(), 34);

    std::vector<uint64_t> liveHashes;
    for (const FrameInputs& frame : inputs) {
        live->advance_one_frame(frame, true);
        liveHashes.push_back(state_hash(*live));
    }
    std::vector<uint64_t> copyHashes;
    std::thread other([&] {
        for (const FrameInputs& frame : inputs) {
            copy->advance_one_frame(frame, true);
            copyHashes.push_back(state_hash(*copy));
        }
        game::state = nullptr;
    });
    other.join();
    game::state = live;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));
}

TEST_F(Determinism, OneFlippedBitChangesTheStateFromTheNextFrameOnlyOnceInputsCount)
{
    struct Case {
        int32_t flippedFrame;
        bool changes;
    };
    for (const Case c : {Case{300, true}, Case{2, false}}) {
        std::vector<FrameInputs> inputs = scripted_inputs(c.flippedFrame + 3);
        auto twin = reflection::deep_clone(live);
        std::vector<FrameInputs> flipped = inputs;
        flipped[static_cast<size_t>(c.flippedFrame - 1)][0].encodedButtons ^= com_to_meta_game::PlayerFrameInputs_s::attackXBit;
        auto base = reflection::deep_clone(live);
        bool differed = false;
        for (size_t i = 0; i < inputs.size(); ++i) {
            base->advance_one_frame(inputs[i], true);
            const uint64_t baseHash = state_hash(*base);
            twin->advance_one_frame(flipped[i], true);
            const bool differs = state_hash(*twin) != baseHash;
            if (static_cast<int32_t>(i + 1) < c.flippedFrame) EXPECT_FALSE(differs) << i;
            differed = differed || differs;
        }
        EXPECT_EQ(differed, c.changes) << c.flippedFrame;
    }
}

TEST_F(Determinism, SteadyFramesAllocateNothing)
{
    const std::vector<FrameInputs> inputs = scripted_inputs(660);
    for (int32_t i = 0; i < 60; ++i) live->advance_one_frame(inputs[static_cast<size_t>(i)], true);
    AllocationCounter counter;
    for (int32_t i = 60; i < 660; ++i) live->advance_one_frame(inputs[static_cast<size_t>(i)], true);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
