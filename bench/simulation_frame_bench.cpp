// The simulation frame on the sample stage (four players, thirty extra
// fighters, the scripted inputs of data_folder/sample_stage_play.h).
// BM_SimulationFrame: one quiet advance_one_frame, back to the snapshot every
// 600 frames outside the timing; counter: allocations a frame (goal: only the
// fresh state objects of state changes). Reference
// (BM_SimulationCopyAndEquality): a deep copy plus deep equality, what a
// desync check costs. Goal: at most 2.5x (333 us, 2 % of the tick, against a
// reference of about 120 us when set). BM_Resimulate8: the snapshot copied
// back, then 8 frames; goal: at most 50 times the frame.
// Latest (medians of 3, a load of about 16 on 8 cores): 116 us with 0.57
// allocations against 34.2 us, 3.4x, over the goal yet well within the
// 333 us. docs/architecture.md (The frame step) has callgrind's counts.
#include "bench_fixture.h"
#include "sample_stage_run.h"

namespace {

constexpr uint64_t inputSeed = 77;

sample_stage::FrameInputs scripted(int32_t frame)
{
    return sample_stage::scripted_inputs(inputSeed, SampleStageRun::warmUpFrames + frame);
}

SampleStageRun& run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(scripted);
    return instance;
}

void BM_SimulationFrame(benchmark::State& state) { time_frames(state, run()); }
BENCHMARK(BM_SimulationFrame)->Unit(benchmark::kMicrosecond);

void BM_SimulationCopyAndEquality(benchmark::State& state) { time_copy_and_equality(state, run()); }
BENCHMARK(BM_SimulationCopyAndEquality)->Unit(benchmark::kMicrosecond);

void BM_Resimulate8(benchmark::State& state)
{
    SampleStageRun& r = run();
    for (auto _ : state) {
        r.restore();
        for (int32_t i = 0; i < 8; ++i) r.step();
    }
}
BENCHMARK(BM_Resimulate8)->Unit(benchmark::kMicrosecond);

}  // namespace
