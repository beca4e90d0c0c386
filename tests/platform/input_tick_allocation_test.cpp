/*
 * Runs one input tick to warm up, then requires a hundred more to allocate nothing and yield a
 * non-zero sum.
 */
#include "support/alloc_counter.h"
#include "support/input_tick_scene.h"

#include <gtest/gtest.h>

TEST(InputTick, TheSteadyTickAllocatesNothing)
{
    InputTickScene scene;
    scene.tick();
    AllocationCounter counter;
    int32_t figure = 0;
    for (int i = 0; i < 100; ++i) figure += scene.tick();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_NE(figure, 0);
}
