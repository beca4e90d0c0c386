#include "platform/fps_counter.h"

#include <gtest/gtest.h>

TEST(FpsCounter, TheProcessInstanceHasRoomForTheLast64RatesAllZero)
{
    const Array<float>& rates = utils::fpsCounter.lastValueArray;
    ASSERT_EQ(rates.Length(), 64);
    for (float rate : rates) EXPECT_EQ(rate, 0.0f);
    EXPECT_FALSE(FpsCounter().lastValueArray.same_instance(rates));
}
