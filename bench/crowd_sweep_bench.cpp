// Crowds on the sample stage: the four players under the scripted inputs of
// data_folder/sample_stage_play.h and N extra AI fighters in two teams on a
// grid, fighting, for N = 0, 32, 128, 512, 2,048 and 4,096. BM_CrowdFrame/N:
// one quiet advance_one_frame, the state back to its snapshot every 600
// frames outside the timing; counter: allocations a frame. Reference
// (BM_CrowdCopyAndEquality/N): a deep copy plus deep equality. Goal: at most
// 2x at every N, 1.2x at 4,096 (the frame as linear in the fighters as the copy).
// Latest (release build, CPU time, a load of about 20 on 15 cores, so
// within 25% noise), frame against reference: N = 0: 12.0 / 8.6 us (1.4x);
// 32: 44.5 / 42.2 us (1.05x); 512: 0.68 / 0.92 ms (0.74x); 2,048: 4.1 /
// 13.5 ms (0.30x); 4,096: 10.7 / 21.1 ms (0.51x). Allocations a frame: 0.02
// at N = 0, 0.12 at 2,048, 0.27 at 4,096: some 15 in the first frame after
// each restore (the copy's run-time indexes, made at first use, so the
// figure grows as the iterations fall), and about 0.01 a frame after it.
#include "bench_fixture.h"
#include "sample_stage_run.h"
#include "support/sample_stage_crowd.h"

#include <array>

namespace {

constexpr std::array<int32_t, 6> crowdSizes = {0, 32, 128, 512, 2048, 4096};

sample_stage::FrameInputs scripted(int32_t frame)
{
    return sample_stage::scripted_inputs(77, SampleStageRun::warmUpFrames + frame);
}

// One kept run per crowd size, made at its first use.
SampleStageRun& run(int32_t count)
{
    static std::array<SampleStageRun*, crowdSizes.size()> runs{};
    size_t slot = 0;
    while (crowdSizes[slot] != count) ++slot;
    if (!runs[slot])
        runs[slot] = &bench_fixture::kept<SampleStageRun>(
            scripted, [count](SampleStageGame& game) { spawn_sample_stage_crowd(game, count); },
            std::function<void(SampleStageGame&)>(), 0);
    return *runs[slot];
}

void crowd_sizes(benchmark::internal::Benchmark* b)
{
    for (const int32_t count : crowdSizes) b->Arg(count);
}

void BM_CrowdFrame(benchmark::State& state) { time_frames(state, run(static_cast<int32_t>(state.range(0)))); }
BENCHMARK(BM_CrowdFrame)->Apply(crowd_sizes)->Unit(benchmark::kMicrosecond);

void BM_CrowdCopyAndEquality(benchmark::State& state)
{
    time_copy_and_equality(state, run(static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_CrowdCopyAndEquality)->Apply(crowd_sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
