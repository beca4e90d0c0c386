// A game on the sample stage stepped here and a deep copy of it stepped
// quietly on another thread with the same inputs stay deep-equal, frame
// after frame; the copy reads its own inputs, never the live game's; steady
// frames allocate nothing.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using sample_stage::FrameInputs;

class Determinism : public testing::Test {
protected:
    void SetUp() override { stage = std::make_unique<SampleStageGame>(); }
    void TearDown() override { stage.reset(); }

    // The scripted inputs of a whole run, one record per player and frame.
    static std::vector<FrameInputs> scripted_inputs(int32_t frames)
    {
        std::vector<FrameInputs> inputs;
        for (int32_t frame = 0; frame < frames; ++frame) inputs.push_back(sample_stage::scripted_inputs(77, frame));
        return inputs;
    }

    std::unique_ptr<SampleStageGame> stage;
};

TEST_F(Determinism, AQuietCopyOnAnotherThreadMatchesEveryFrame)
{
    constexpr int32_t frames = 600;
    const std::vector<FrameInputs> inputs = scripted_inputs(frames);
    const std::shared_ptr<GameState>& live = stage->state;
    const auto copy = reflection::deep_clone(live);
    ASSERT_TRUE(reflection::deep_equals(copy, live));
    ASSERT_EQ(live->get_ActiveLevelState()->characterList.Count(), 34);

    std::vector<uint64_t> liveHashes;
    for (const FrameInputs& frame : inputs) {
        live->advance_one_frame(frame, true);
        liveHashes.push_back(state_hash(*live));
    }
    const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, inputs);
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
        auto twin = reflection::deep_clone(stage->state);
        std::vector<FrameInputs> flipped = inputs;
        flipped[static_cast<size_t>(c.flippedFrame - 1)][0].encodedButtons ^= com_to_meta_game::PlayerFrameInputs_s::attackXBit;
        auto base = reflection::deep_clone(stage->state);
        bool differed = false;
        for (size_t i = 0; i < inputs.size(); ++i) {
            base->advance_one_frame(inputs[i], true);
            const uint64_t baseHash = state_hash(*base);
            twin->advance_one_frame(flipped[i], true);
            const bool differs = state_hash(*twin) != baseHash;
            if (static_cast<int32_t>(i + 1) < c.flippedFrame) {
                EXPECT_FALSE(differs) << i;
            }
            differed = differed || differs;
        }
        EXPECT_EQ(differed, c.changes) << c.flippedFrame;
    }
}

// A frame allocates only the fresh state object of each state change (a
// move start included) and the objects it spawns; frames without either
// allocate nothing. A character
// seen changing once may have passed through up to three states on the way
// (an air move ending into Jump, landing through its old object into
// StandWalk, which starts the next move).
TEST_F(Determinism, SteadyFramesAllocateOnlyTheirFreshStates)
{
    constexpr int32_t warmUp = 60;
    constexpr int32_t counted = 3600;
    const std::vector<FrameInputs> inputs = scripted_inputs(warmUp + counted);
    for (int32_t i = 0; i < warmUp; ++i) stage->state->advance_one_frame(inputs[static_cast<size_t>(i)], true);
    const std::shared_ptr<LevelState> level = stage->state->get_ActiveLevelState();
    const List<std::shared_ptr<Character>>& characters = level->characterList;
    // A spawned object (the crate's apple) is made with its sprite and lists.
    constexpr uint64_t allocationsPerSpawn = 8;
    const auto objects = [&] { return level->physicalObjectList.Count() + level->pickupList.Count(); };
    // The states seen before the frame are held, so the block pool cannot
    // hand a freed one's address to the state that replaces it.
    std::vector<std::shared_ptr<CharacterState>> before(static_cast<size_t>(characters.Count()));
    int32_t changes = 0;
    int32_t framesWithoutChange = 0;
    for (int32_t i = warmUp; i < warmUp + counted; ++i) {
        for (int32_t k = 0; k < characters.Count(); ++k) before[static_cast<size_t>(k)] = characters[k]->state;
        const int32_t objectsBefore = objects();
        AllocationCounter counter;
        stage->state->advance_one_frame(inputs[static_cast<size_t>(i)], true);
        const uint64_t allocations = counter.count();
        const uint64_t spawned = static_cast<uint64_t>(std::max(0, objects() - objectsBefore));
        int32_t changed = 0;
        for (int32_t k = 0; k < characters.Count(); ++k)
            if (characters[k]->state != before[static_cast<size_t>(k)]) ++changed;
        changes += changed;
        if (changed == 0) ++framesWithoutChange;
        EXPECT_LE(allocations, static_cast<uint64_t>(3 * changed) + allocationsPerSpawn * spawned) << "frame " << i;
    }
    EXPECT_GT(changes, 0);
    EXPECT_GT(framesWithoutChange, counted / 2);
}

}  // namespace
