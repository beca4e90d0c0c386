/*
 * Checks how inputs recorded frame by frame for each player slot are stored, counted, read back
 * and turned into text. Inputs enter through add_replay_input, which names the slot and frame, or
 * record_replay_inputs, which appends one input to the slots that play. Both fill the same
 * per-slot list, where an input's index is its frame number, so the counts and get_inputs depend
 * on that list having no holes.
 */
#include "platform/online/replay_recording.h"

#include "support/alloc_counter.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using com_to_meta_game::PlayerFrameInputs_s;
using online::ReplayData;

// Stores frames in rising order from 0, since a frame past the next free one is refused. The first
// byte is the frame cut to 8 bits, so frame 256 stores 0 again.
void fill(ReplayData& replay, int32_t playerId, int32_t count)
{
    for (int32_t frame = 0; frame < count; ++frame)
        online::add_replay_input(replay, playerId, frame, {static_cast<uint8_t>(frame), 1});
}

TEST(ReplayRecording, FrameCountsAreTheLongestListAndTheShortestOfTheSlotsWithAController)
{
    ReplayData replay;
    fill(replay, 0, 300);
    fill(replay, 1, 298);
    EXPECT_EQ(replay.MaxFrameCount(), 300);
    // Slots 2 and 3 are empty, and their false flags keep their length of 0 out of the minimum.
    EXPECT_EQ(replay.ConfirmedFrameCount({true, true, false, false}), 298);
    EXPECT_EQ(replay.ConfirmedFrameCount({true, false, false, false}), 300);
    // With no slot to take a minimum of, the result is the largest int32_t, not 0.
    EXPECT_EQ(replay.ConfirmedFrameCount({false, false, false, false}), std::numeric_limits<int32_t>::max());
}

TEST(ReplayRecording, AStoredFrameMustMatchAndNoFrameMaySkipAhead)
{
    ReplayData replay;
    fill(replay, 2, 5);
    EXPECT_NO_THROW(online::add_replay_input(replay, 2, 4, {4, 1}));
    EXPECT_EQ(test_support::message_of([&] { online::add_replay_input(replay, 2, 4, {4, 2}); }),
              "Received inputs that are different from stored inputs! for player 2 at frame 4.");
    // The next free frame is 5, so frame 7 would leave 5 and 6 without inputs.
    EXPECT_EQ(test_support::message_of([&] { online::add_replay_input(replay, 2, 7, {}); }),
              "There is a hole in the frame list! player 2 received frame 7 when previous max frame was 4.");
    // The repeat, the mismatch and the hole all left the list as it was.
    EXPECT_EQ(replay.player_inputs(2)->playerFrameInputList.Count(), 5);
    EXPECT_THROW(online::add_replay_input(replay, 4, 0, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(online::add_replay_input(replay, 0, -1, {}), ArgumentOutOfRangeException);
}

TEST(ReplayRecording, ReadingAFrameNotStoredGivesNeutralInputs)
{
    ReplayData replay;
    fill(replay, 0, 3);
    PlayerFrameInputs_s input{9, 9};
    // A frame before the first succeeds with neutral inputs, while frame 3, one past the end,
    // gives the same inputs but returns false.
    EXPECT_TRUE(replay.get_inputs(0, -1, input));
    EXPECT_EQ(input, PlayerFrameInputs_s{});
    EXPECT_TRUE(replay.get_inputs(0, 2, input));
    EXPECT_EQ(input, (PlayerFrameInputs_s{2, 1}));
    EXPECT_FALSE(replay.get_inputs(0, 3, input));
    EXPECT_EQ(input, PlayerFrameInputs_s{});
    EXPECT_FALSE(replay.get_inputs(7, 0, input));
}

TEST(ReplayRecording, OfflineRecordingAppendsOneInputPerPlayingSlot)
{
    ReplayData replay;
    online::record_replay_inputs(replay, {PlayerFrameInputs_s{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 2);
    EXPECT_EQ(replay.player_inputs(1)->playerFrameInputList.Count(), 1);
    EXPECT_EQ(replay.player_inputs(2)->playerFrameInputList.Count(), 0);
}

// A stage's tick records every frame: ten minutes of four players, offline
// or as the lockstep stores them, must not make the lists grow.
TEST(ReplayRecording, TenMinutesOfFourPlayersAllocateNothing)
{
    ReplayData offline;
    ReplayData online;
    // Counting starts after both records exist, so whatever their construction allocates is left
    // out.
    const AllocationCounter allocations;
    for (int32_t frame = 0; frame < online::replayFrameCapacity; ++frame) {
        const PlayerFrameInputs_s input{static_cast<uint8_t>(frame), 3};
        online::record_replay_inputs(offline, {input, input, input, input}, online::replayPlayerCount);
        for (int32_t player = 0; player < online::replayPlayerCount; ++player)
            online::add_replay_input(online, player, frame, input);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(offline.MaxFrameCount(), online::replayFrameCapacity);
    EXPECT_EQ(online.ConfirmedFrameCount({true, true, true, true}), online::replayFrameCapacity);
}

TEST(ReplayRecording, TheTextFormIsTwoNumbersPerInput)
{
    ReplayData::PlayerInputs inputs;
    EXPECT_EQ(inputs.yaml_serialize(), "");
    inputs.playerFrameInputList.Add({12, 0});
    inputs.playerFrameInputList.Add({140, 32});
    EXPECT_EQ(inputs.yaml_serialize(), "12 0 140 32 ");
    // The last space is optional, and a number without a partner, the 7, is dropped.
    for (const char* text : {"12 0 140 32 ", "12 0 140 32", "12 0 140 32 7"}) {
        ReplayData::PlayerInputs read;
        read.yaml_deserialize(text);
        ASSERT_EQ(read.playerFrameInputList.Count(), 2) << text;
        EXPECT_EQ(read.playerFrameInputList[1], (PlayerFrameInputs_s{140, 32})) << text;
    }
    for (const char* text : {"12 256 ", "12 -1 ", "a 0 ", "1  2 "}) {
        ReplayData::PlayerInputs read;
        EXPECT_THROW(read.yaml_deserialize(text), FormatException) << text;
    }
}

}  // namespace
