// A frame of the sample game's stage 1: the real program in-process and
// headless on the data tool's folder, four scripted pads fought through to
// the largest wave, whose foes get their life back after each tick
// (frames_off_stage: frames without it); the tick and the draw through to the
// present. Reference: a frame's mean 52 quads through the sprite batch. Goal:
// at most 10x, 0 allocations a frame. Run it alone, once
// (--benchmark_filter=SampleStageOne): frames go on from the last run.
// Latest (RelWithDebInfo, gcc 12, six runs at a load of 7 on 15 cores): 45 to
// 81 us of CPU (the draw 40 to 46, the tick 21 to 29 at a load of 10.6)
// against 0.75 us, 70x to 100x; 0 allocations; callgrind: the draw 207,800
// instructions a frame, the tick 97,500. Latest allocations: 0 a draw, 0 a
// tick (at a load of 20: 128 us, the draw 78, the tick 50).
// BM_SampleStageOneSummaryFrame: the summary's frames as it counts, after the
// wave is let fall (it ends the stage: registered last, and the frame
// benchmarks skip when it ran first). Goal: 0 allocations
// a tick, at most 0.01 a draw. Latest: 0.14 a tick and 0.085 a draw: the
// tick's a counting number's new text each time it changes (0.09) and the
// rank keys made at the summary's first frame; the draw's the first frames'
// new texts and the batch's growth (a counting number's text is drawn again
// into its own place).
// BM_SampleStageOneFramePaced pauses between frames outside the timing (none,
// 16.7 ms spun, slept, 64 MiB swept, 1 ms spun) to show why the program's
// frames cost 2 to 3.7 times these; latest (a load of 36): 149, 392, 430, 412
// and 174 us, the instructions the same: the core's other work in a pause
// empties the caches.
#include "bench_fixture.h"
#include "framework/framework_recording_backend.h"
#include "platform/text_rendering.h"

#include "recorded_quads.h"
#include "reference_quads.h"
#include "stage_one_play.h"
#include "support/alloc_counter.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The headless frame's quads, as the recording device drew them.
int32_t drawn_quads()
{
    return recorded_quads(static_cast<const fna::RecordingBackend&>(graphics::get_Device().backend()));
}

StageOnePlay& stage_one()
{
    static StageOnePlay& stage = bench_fixture::kept<StageOnePlay>(true);
    return stage;
}

// The stage, or null with the benchmark skipped when the program could not
// reach it: other benchmarks of the same process leave their records in the
// asset cache, in place of the folder's. The program's state is the whole
// process's (its device, record model, folder, sessions), which any other
// fixture built before or between its runs replaces: unless the run selects
// these benchmarks alone, they skip.
StageOnePlay* reached_stage(benchmark::State& state)
{
    if (benchmark::GetBenchmarkFilter().find("SampleStageOne") == std::string::npos) {
        state.SkipWithError("run alone (--benchmark_filter=SampleStageOne): other fixtures replace the program's state");
        return nullptr;
    }
    try {
        return &stage_one();
    } catch (const std::exception& failure) {
        state.SkipWithError(("run alone (--benchmark_filter=SampleStageOne): " + std::string(failure.what())).c_str());
        return nullptr;
    }
}

// The stage still fought, or null with the benchmark skipped once the
// summary's benchmark ended it (an order --benchmark_enable_random_interleaving may choose).
StageOnePlay* fought_stage(benchmark::State& state)
{
    StageOnePlay* reached = reached_stage(state);
    if (reached && StageOnePlay::summary_on_top()) {
        state.SkipWithError("the stage is over: BM_SampleStageOneSummaryFrame ran first");
        return nullptr;
    }
    return reached;
}

double meanQuads = 0;

void BM_SampleStageOneFrame(benchmark::State& state)
{
    StageOnePlay* reached = fought_stage(state);
    if (!reached) return;
    StageOnePlay& stage = *reached;
    for (int32_t i = 0; i < 60; ++i) stage.tick(), stage.draw();
    int64_t quads = 0;
    int64_t frames = 0;
    int64_t offStage = 0;
    const AllocationCounter allocations;
    uint64_t tickAllocations = 0;
    std::chrono::steady_clock::duration ticking{};
    std::chrono::steady_clock::duration drawing{};
    for (auto _ : state) {
        const AllocationCounter tickCounter;
        const auto tickStart = std::chrono::steady_clock::now();
        stage.tick();
        ticking += std::chrono::steady_clock::now() - tickStart;
        tickAllocations += tickCounter.count();
        const auto drawStart = std::chrono::steady_clock::now();
        stage.draw();
        drawing += std::chrono::steady_clock::now() - drawStart;
        quads += drawn_quads();
        offStage += stage.on_stage() ? 0 : 1;
        ++frames;
    }
    // Read before the counters below are added: the state's map allocates.
    const uint64_t frameAllocations = allocations.count();
    state.counters["tick_us"] =
        std::chrono::duration<double, std::micro>(ticking).count() / static_cast<double>(frames);
    state.counters["draw_us"] =
        std::chrono::duration<double, std::micro>(drawing).count() / static_cast<double>(frames);
    meanQuads = static_cast<double>(quads) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
    state.counters["tick_allocs_per_frame"] = static_cast<double>(tickAllocations) / static_cast<double>(frames);
    state.counters["quads"] = meanQuads;
    state.counters["enemies_at_end"] = stage.enemies();
    state.counters["frames_off_stage"] = static_cast<double>(offStage);
}
BENCHMARK(BM_SampleStageOneFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// What a frame waits for the next in the program: nothing (frames back to
// back), a spin on the performance counter as the main loop waits, a sleep
// (a present waiting for the screen), or a spin that walks 64 MiB meanwhile,
// as the machine's other work goes through the caches.
// spunShortly spins 1 ms only, less than the scheduler's time slice.
enum class Pause : int64_t { none, spun, slept, sweptCaches, spunShortly };

void pause_a_frame(Pause pause)
{
    const std::chrono::microseconds frame{pause == Pause::spunShortly ? 1000 : 16667};
    static std::vector<uint8_t> sweep(size_t{64} << 20, 1);
    const auto end = std::chrono::steady_clock::now() + frame;
    if (pause == Pause::slept) std::this_thread::sleep_until(end);
    uint64_t sum = 0;
    while (pause != Pause::none && std::chrono::steady_clock::now() < end)
        if (pause == Pause::sweptCaches)
            for (size_t i = 0; i < sweep.size(); i += 64) sum += sweep[i]++;
    benchmark::DoNotOptimize(sum);
}

void BM_SampleStageOneFramePaced(benchmark::State& state)
{
    StageOnePlay* reached = fought_stage(state);
    if (!reached) return;
    StageOnePlay& stage = *reached;
    const Pause pause = static_cast<Pause>(state.range(0));
    for (int32_t i = 0; i < 60; ++i) stage.tick(), stage.draw();
    std::chrono::steady_clock::duration ticking{};
    std::chrono::steady_clock::duration drawing{};
    int64_t frames = 0;
    int64_t switched = 0;
    int64_t moved = 0;
    const platform::TextEngineCounters texts = platform::textEngineCounters;
    for (auto _ : state) {
        state.PauseTiming();
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const int cpu = sched_getcpu();
        pause_a_frame(pause);
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        switched += (after.ru_nvcsw + after.ru_nivcsw) != (before.ru_nvcsw + before.ru_nivcsw) ? 1 : 0;
        moved += sched_getcpu() != cpu ? 1 : 0;
        state.ResumeTiming();
        const auto tickStart = std::chrono::steady_clock::now();
        stage.tick();
        const auto drawStart = std::chrono::steady_clock::now();
        stage.draw();
        drawing += std::chrono::steady_clock::now() - drawStart;
        ticking += drawStart - tickStart;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["tick_us"] = std::chrono::duration<double, std::micro>(ticking).count() / n;
    state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawing).count() / n;
    // Pauses in which another thread had the core, and after which the
    // frame ran on another core; texts rendered and glyphs rasterised a frame.
    state.counters["switched"] = static_cast<double>(switched) / n;
    state.counters["moved"] = static_cast<double>(moved) / n;
    state.counters["renders"] = static_cast<double>(platform::textEngineCounters.renders - texts.renders) / n;
    state.counters["rasterised"] =
        static_cast<double>(platform::textEngineCounters.rasterisations - texts.rasterisations) / n;
}
BENCHMARK(BM_SampleStageOneFramePaced)
    ->ArgName("pause")
    ->Arg(static_cast<int64_t>(Pause::none))
    ->Arg(static_cast<int64_t>(Pause::spun))
    ->Arg(static_cast<int64_t>(Pause::slept))
    ->Arg(static_cast<int64_t>(Pause::sweptCaches))
    ->Arg(static_cast<int64_t>(Pause::spunShortly))
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The stage summary as it counts the players' numbers: the wave let fall,
// the summary's frames (a tick and a draw each) from its first on. It ends
// the stage: it is registered after the frame benchmarks.
void BM_SampleStageOneSummaryFrame(benchmark::State& state)
{
    StageOnePlay* reached = reached_stage(state);
    if (!reached) return;
    StageOnePlay& stage = *reached;
    try {
        stage.reach_summary();
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    uint64_t tickAllocations = 0;
    uint64_t drawAllocations = 0;
    int64_t frames = 0;
    int64_t offSummary = 0;
    for (auto _ : state) {
        const AllocationCounter tickCounter;
        stage.summary_tick();
        tickAllocations += tickCounter.count();
        const AllocationCounter drawCounter;
        stage.draw();
        drawAllocations += drawCounter.count();
        offSummary += StageOnePlay::summary_on_top() ? 0 : 1;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["tick_allocs_per_frame"] = static_cast<double>(tickAllocations) / n;
    state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / n;
    state.counters["frames_off_summary"] = static_cast<double>(offSummary);
}

void BM_SampleStageOneFrameReferenceQuads(benchmark::State& state)
{
    if (!reached_stage(state)) return;
    const int32_t quads = static_cast<int32_t>(meanQuads + 0.5);
    const std::shared_ptr<TextureProxy> white = white_texture(64);
    for (auto _ : state) {
        draw_reference_quads(white->texture, quads, 64, 64);
        graphics::get_Device().Present();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(BM_SampleStageOneFrameReferenceQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleStageOneSummaryFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
