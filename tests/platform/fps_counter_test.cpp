/*
 * Feeds a frame-rate counter from a clock the test moves by hand, so each rate can be computed
 * exactly. The tests cover the process-wide instance at rest, a single measurement, and the ring
 * wrapping after 64 of them.
 */
#include "platform/fps_counter.h"

#include "support/alloc_counter.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FpsCounter, TheProcessInstanceHasRoomForTheLast64RatesAllZero)
{
    const Array<float>& rates = utils::fpsCounter.lastValueArray;
    ASSERT_EQ(rates.Length(), 64);
    for (float rate : rates) EXPECT_EQ(rate, 0.0f);
    EXPECT_FALSE(FpsCounter().lastValueArray.same_instance(rates));
}

TEST(FpsCounter, The31stCountedFrameMeasuresTheRateOverWholeMilliseconds)
{
    std::chrono::nanoseconds now = 10s;
    FpsCounter counter([&] { return now; });
    for (int frame = 0; frame < 30; ++frame) {
        counter.update();
        now += 16ms + 700us;
    }
    EXPECT_EQ(counter.FpsRate(), 0.0f);
    EXPECT_EQ(counter.frames, 30);
    counter.update();  // 30 steps of 16.7 ms: 501 whole ms
    EXPECT_EQ(counter.FpsRate(), 31000.0f / 501.0f);
    EXPECT_EQ(counter.frames, 0);
    EXPECT_EQ(counter.lastValueArray[0], 31000.0f / 501.0f);
    EXPECT_EQ(counter.lastValueRoot, 1);
}

TEST(FpsCounter, TheRingOfRatesWrapsFrom63To0WithoutAllocating)
{
    std::chrono::nanoseconds now = 0s;
    FpsCounter counter([&] { return now; });
    AllocationCounter allocations;
    for (int measure = 0; measure < 64; ++measure) {
        // The clock moves before each update here, so 31 updates span 31 ms and give 31 * 1000 /
        // 31 = 1000. After 64 measurements the index has passed 63 and is back at 0.
        for (int frame = 0; frame < 31; ++frame) {
            now += 1ms;
            counter.update();
        }
    }
    EXPECT_EQ(counter.lastValueRoot, 0);
    for (int frame = 0; frame < 31; ++frame) counter.update();  // no time passed: one millisecond is assumed
    EXPECT_EQ(counter.lastValueRoot, 1);
    // The 65th measurement replaces the oldest rate: 31 frames in the assumed 1 ms give 31000.
    EXPECT_EQ(counter.lastValueArray[0], 31000.0f);
    EXPECT_EQ(counter.lastValueArray[63], 1000.0f);
    EXPECT_EQ(allocations.count(), 0u);
}
