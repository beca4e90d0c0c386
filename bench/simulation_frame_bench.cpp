// The simulation's frame on the sample stage (tests/support/sample_stage_game.h:
// four players and thirty extra fighters, the scripted inputs of
// data_folder/sample_stage_play.h):
// - BM_SimulationFrame: one GameState::advance_one_frame per iteration, quiet;
//   the state is set back to a snapshot (taken after 60 warm-up frames)
//   every 600 frames, outside the timing, so every run steps the same
//   frames; reports the allocations per frame (goal: only the fresh state
//   objects of the characters' state changes);
// - BM_SimulationCopyAndEquality, the reference of the same run: a deep copy
//   of the running state plus its deep equality with the state, what a
//   desync check costs. Goal: a frame at most 2.5 times the reference (2% of
//   the 16.67 ms tick, 333 us, against about 120 us for the reference of a
//   34-fighter state on the machine the goal was set on);
// - BM_Resimulate8: the snapshot copied back into the live state, then 8
//   frames (a rollback's worth). Goal: at most 50 times BM_SimulationFrame of
//   the same run (one tick when the frame meets its goal).
// Latest (medians of CPU time over 3 repetitions, a load of about 16 on 8
// cores): a frame 116 us with 0.57 allocations, the reference 34.2 us (ratio
// 3.4, over its 2.5; the frame stays well within its 333 us of the tick).
// docs/architecture.md (The frame step) has the instructions per frame
// callgrind counts.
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
