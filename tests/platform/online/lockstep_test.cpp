/*
 * Plays two simulated machines against one another and checks that the lockstep keeps them on the
 * same frames with the same inputs. In a paired run the host ticks first and then the client,
 * their packets crossing over two one-way links that can misbehave; matching frame hashes show
 * that the games agree. Other tests set the frame counters, the replay and the slots by hand, to
 * reach one rule of scheduling, stepping or storing inputs without playing up to it. The offline
 * test needs no links, because one call per step supplies the inputs.
 */
#include "platform/online/lockstep.h"
#include "platform/online/replay_recording.h"

#include "support/alloc_counter.h"
#include "support/hashing_stepped_game.h"
#include "support/lockstep_pair.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using com_to_meta_game::PlayerFrameInputs_s;

// The frames both machines stepped hash alike, and both got somewhere.
void expect_same_hashes(const LockstepMachine& a, const LockstepMachine& b, size_t atLeast)
{
    // One machine may have stepped further than the other, so just the frames both reached are
    // compared. The minimum count keeps two games that never started from passing as equal.
    const size_t common = std::min(a.game->hashByFrame.size(), b.game->hashByFrame.size());
    EXPECT_GE(common, atLeast);
    for (size_t frame = 0; frame < common; ++frame)
        ASSERT_EQ(a.game->hashByFrame[frame], b.game->hashByFrame[frame]) << "frame " << frame;
}

// One seed drives the whole run, so a failure can be repeated. With the default 7 the machines get
// 7 and 8 and the links 21 and 35.
struct Pair {
    explicit Pair(LinkFaults faults = {}, uint32_t seed = 7)
        : host({0}, 2, 1234, seed), client({1}, 2, 1234, seed + 1), toClient(seed * 3, faults), toHost(seed * 5, faults)
    {
    }
    LockstepMachine host;
    LockstepMachine client;
    SeededLink toClient;
    SeededLink toHost;

    // The host ticks before the client, so the client can read in the same round what the host
    // just sent, while the client's packet waits for the host's next round.
    void run(int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i) {
            host.tick(toHost, toClient);
            client.tick(toClient, toHost);
        }
    }
};

TEST(Lockstep, TwoMachinesStepTheSameFramesWithTheSameInputs)
{
    Pair pair;
    pair.run(1220);
    EXPECT_EQ(pair.host.failure, "");
    EXPECT_EQ(pair.client.failure, "");
    // The 20 ticks of slack allow for the first inputs to cross. The replay's frame list, checked
    // next, has one entry per tick.
    expect_same_hashes(pair.host, pair.client, 1200);
    EXPECT_EQ(pair.host.lockstep.replay->onlineFrameList.Count(), 1220);
}

TEST(Lockstep, LostReorderedAndRepeatedPacketsNeverMakeTheMachinesDisagree)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        Pair pair({0.2, 0.2, 0.2}, seed);
        pair.run(1500);
        EXPECT_EQ(pair.host.failure, "") << seed;
        EXPECT_EQ(pair.client.failure, "") << seed;
        expect_same_hashes(pair.host, pair.client, 1000);
    }
}

TEST(Lockstep, InputsScheduledBeforeTheThirdFrameAreNeutral)
{
    Pair pair;
    pair.run(40);
    const online::ReplayData& replay = *pair.host.lockstep.replay;
    PlayerFrameInputs_s input;
    int32_t neutralFrames = 0;
    while (replay.get_inputs(0, neutralFrames, input) && input == PlayerFrameInputs_s{}) ++neutralFrames;
    // Frames 0-2, and whatever was scheduled ahead of them while the game had
    // not counted three frames.
    EXPECT_GE(neutralFrames, 3);
    EXPECT_LE(neutralFrames, 3 + 10);
    // The loop also stops at the end of the record, so this read proves that it stopped at a real
    // input.
    ASSERT_TRUE(replay.get_inputs(0, neutralFrames, input));
    EXPECT_NE(input, PlayerFrameInputs_s{});  // the script never presses nothing
}

TEST(Lockstep, AStalledPeerStopsTheSendFrameTenAheadAndTheGameGoesOnWhenItsInputsArrive)
{
    Pair pair;
    pair.run(200);
    pair.toHost.silent = true;  // the client's packets stop arriving
    pair.run(100);
    const online::OnlineFrame_s stalled = pair.host.lockstep.currentFrame;
    // With nothing arriving, the last complete frame stands still while the send frame runs on
    // until it leads by ten, then waits too.
    EXPECT_EQ(stalled.sentFrame - stalled.receivedAllInputsFrame, 10);
    const size_t framesWhenStalled = pair.host.game->hashByFrame.size();
    pair.run(5);
    EXPECT_EQ(pair.host.game->hashByFrame.size(), framesWhenStalled);
    EXPECT_EQ(pair.host.lockstep.currentFrame.sentFrame, stalled.sentFrame);
    // 100 silent ticks and then 5 more give at least 105.
    EXPECT_GE(pair.host.lockstep.currentFrame.noInputReceivedDuration, 105);

    pair.toHost.silent = false;
    pair.run(2);  // the client's next window arrives at the host's next tick
    EXPECT_GT(pair.host.game->hashByFrame.size(), framesWhenStalled);
    EXPECT_GT(pair.host.lockstep.currentFrame.receivedAllInputsFrame, stalled.receivedAllInputsFrame);
    pair.run(30);
    const online::OnlineFrame_s recovered = pair.host.lockstep.currentFrame;
    EXPECT_LT(recovered.sentFrame - recovered.displayedFrame, 10);
    // While packets flow the counter reads 1 after a tick, not 0.
    EXPECT_EQ(recovered.noInputReceivedDuration, 1);
    expect_same_hashes(pair.host, pair.client, 200);
}

// Slot 1 has inputs for frames 0 to 29 and slot 0 for 0 to 19. The last complete frame still
// becomes 29, so slot 0, marked by its second flag, does not hold it back. The send frame moves to
// 20 and the tick steps until fewer than ten frames remain: at 10 it is ten behind and steps
// again, at 11 it stops.
TEST(Lockstep, AGameTenOrMoreFramesBehindTheSendFrameCatchesUpInOneTick)
{
    online::Lockstep lockstep;
    lockstep.replay = std::make_shared<online::ReplayData>();
    auto game = std::make_shared<HashingSteppedGame>(5);
    lockstep.start(game);
    for (int32_t frame = 0; frame < 30; ++frame) online::add_replay_input(*lockstep.replay, 1, frame, {1, 1});
    for (int32_t frame = 0; frame < 20; ++frame) online::add_replay_input(*lockstep.replay, 0, frame, {2, 2});
    lockstep.currentFrame.sentFrame = 19;
    online::LockstepSlots slots{};
    slots[0] = {true, true};
    slots[1] = {true, false};
    lockstep.schedule(slots, {}, 1);
    EXPECT_EQ(lockstep.currentFrame.receivedAllInputsFrame, 29);
    EXPECT_EQ(lockstep.currentFrame.sentFrame, 20);
    lockstep.step_online(slots);
    EXPECT_EQ(lockstep.currentFrame.simulationUpdateCount, 11);
    EXPECT_EQ(lockstep.currentFrame.displayedFrame, 11);  // nine behind: done
}

TEST(Lockstep, TheInputWindowHoldsTheLast22ScheduledFrames)
{
    Pair pair;
    online::Lockstep& lockstep = pair.host.lockstep;
    const List<PlayerFrameInputs_s> window = List<PlayerFrameInputs_s>::make();
    lockstep.currentFrame.sentFrame = 5;
    EXPECT_EQ(lockstep.input_window(0, window), 0);
    EXPECT_EQ(window.Count(), 6);
    lockstep.currentFrame.sentFrame = 100;
    // 100 - 21 = 79, and frames 79 to 100 are 22 inputs. The call refills the list, or the six
    // from before would still be counted.
    EXPECT_EQ(lockstep.input_window(0, window), 79);
    EXPECT_EQ(window.Count(), 22);
}

TEST(Lockstep, APeerContradictingStoredInputsOrOutOfBoundsIsRefused)
{
    Pair pair;
    pair.run(30);
    online::Lockstep& lockstep = pair.host.lockstep;
    const List<PlayerFrameInputs_s> inputs = List<PlayerFrameInputs_s>::make();
    PlayerFrameInputs_s stored;
    ASSERT_TRUE(lockstep.replay->get_inputs(1, 5, stored));
    // The cast wraps 255 to 0, so the changed angle differs from the stored one whatever that was.
    inputs.Add({static_cast<uint8_t>(stored.encodedStickAngle + 1), stored.encodedButtons});
    EXPECT_THROW(lockstep.store_received(1, 5, inputs, 0, 0), Exception);
    EXPECT_THROW(lockstep.store_received(4, 0, inputs, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(lockstep.store_received(1, -1, inputs, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(lockstep.store_received(1, INT32_MAX, inputs, 0, 0), ArgumentOutOfRangeException);
}

TEST(Lockstep, AnEchoOfATimeNotReachedYetIsIgnored)
{
    Pair pair;
    pair.run(10);
    online::Lockstep& lockstep = pair.host.lockstep;
    const int64_t before = lockstep.currentFrame.lastRoundTripReceivedTimestamp;
    const List<PlayerFrameInputs_s> none = List<PlayerFrameInputs_s>::make();
    // The last argument is the echoed time, here ahead of the host's own clock.
    lockstep.store_received(1, 0, none, 0, lockstep.currentFrame.localTimestamp + 1000000000);
    EXPECT_EQ(lockstep.currentFrame.lastRoundTripReceivedTimestamp, before);
}

TEST(Lockstep, OfflineEachStepAppendsTheInputsFirstAndAllocatesNothing)
{
    online::Lockstep lockstep;
    lockstep.replay = std::make_shared<online::ReplayData>();
    auto game = std::make_shared<HashingSteppedGame>(99, 36000);
    lockstep.start(game);
    online::FrameInputs inputs{PlayerFrameInputs_s{1, 2}, {3, 4}, {}, {}};
    lockstep.step_offline(inputs, 2);
    EXPECT_EQ(game->framesElapsed(), 1);
    EXPECT_EQ(lockstep.replay->MaxFrameCount(), 1);
    EXPECT_EQ(lockstep.replay->player_inputs(2)->playerFrameInputList.Count(), 0);

    // Counting starts after the first step, so what that step allocates is left out. The remaining
    // 35,999 steps bring the game to frame 36,000.
    AllocationCounter counter;
    for (int32_t frame = 1; frame < 36000; ++frame) {
        inputs[0].encodedStickAngle = static_cast<uint8_t>(frame);
        lockstep.step_offline(inputs, 2);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(game->framesElapsed(), 36000);
}

}  // namespace
