#include "platform/online/lockstep_timing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace online::lockstep_timing;

TEST(LockstepTiming, TargetLatencyFollowsThePingInSinglePrecisionUpToTenFrames)
{
    const struct {
        int64_t pingMs;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {41, 1}, {42, 2}, {100, 3}, {375, 9}, {376, 10}, {500, 10}, {100000, 10}, {-5, 0},
                 {INT64_MAX, 10}, {INT64_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(target_latency_for_ping(c.pingMs), c.expected) << c.pingMs << " ms";
}

TEST(LockstepTiming, PingIsTheEchoedCounterAgeInMillisecondsAndNeverNegative)
{
    EXPECT_EQ(ping_in_ms(1'250'000'000, 1'000'000'000, 1'000'000'000), 250);
    EXPECT_EQ(ping_in_ms(1'000'000'000, 1'000'000'001, 1'000'000'000), 0);  // an echo from the future
    EXPECT_EQ(ping_in_ms(5, 0, 0), 0);                                       // no frequency recorded
    EXPECT_EQ(ping_in_ms(INT64_MAX, INT64_MIN, 1), INT32_MAX);               // held, never wrapped
}

TEST(LockstepTiming, SendFrameLeadsTheLastCompleteFrameByAtMostTen)
{
    EXPECT_EQ(advance_send_frame(-1, 0, 0), 0);  // first tick of a game
    EXPECT_EQ(advance_send_frame(5, 0, 0), 6);   // ahead of the latency but not on a multiple of 100
    EXPECT_EQ(advance_send_frame(9, 0, 10), 10);
    EXPECT_EQ(advance_send_frame(10, 0, 10), 10);    // ten ahead: waits
    EXPECT_EQ(advance_send_frame(200, 195, 3), 200);  // gives a frame back on a multiple of 100
    EXPECT_EQ(advance_send_frame(200, 197, 3), 201);
}

TEST(LockstepTiming, ATickStepsAgainWhenFarBehindOrOnTheCorrectionFrame)
{
    EXPECT_TRUE(should_step_again(20, 10, 3, 5));   // ten behind: catch up
    EXPECT_FALSE(should_step_again(19, 10, 3, 1));  // not on a multiple of 100
    EXPECT_TRUE(should_step_again(100, 95, 3, 1));  // correction frame, still behind
    EXPECT_FALSE(should_step_again(100, 95, 3, 2));
    EXPECT_FALSE(should_step_again(100, 96, 3, 1));  // within the latency
}

TEST(LockstepTiming, TheSendWindowHoldsTheLast22Frames)
{
    EXPECT_EQ(first_sent_frame(5), 0);
    EXPECT_EQ(first_sent_frame(100), 79);
    EXPECT_EQ(first_sent_frame(-1), 0);
}

}  // namespace
