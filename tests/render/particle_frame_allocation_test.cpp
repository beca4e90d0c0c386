// A drawn frame full of particles allocates nothing once warm.
#include "support/alloc_counter.h"
#include "support/particle_frame_scene.h"

#include <gtest/gtest.h>

namespace {

class ParticleFrameAllocation : public ParticleFrameScene {};

TEST_F(ParticleFrameAllocation, ASteadyFrameAllocatesNothing)
{
    for (int32_t frame = 0; frame < 5; ++frame) run_frame();
    ASSERT_GT(view->gameplayPlaneRenderableList.size(), 500u);
    AllocationCounter counter;
    for (int32_t frame = 0; frame < 20; ++frame) run_frame();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
