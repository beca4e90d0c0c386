// The drawn frame of the sample game's stage 1: StageOnePlay in the
// program's window on a private Xvfb (Mesa's llvmpipe where no GPU is), the
// tick, the draw through the OpenGL backend and the present. Counters a
// frame: the backend's draws, texture binds, program changes, uniform sets
// and uploads; main_thread_share (the main thread's CPU over the 16.67 ms
// tick; tick_ms and draw_ms split it), all_threads_ms (the process's CPU,
// the rasteriser's threads too), the longest frames. Reference: the tick.
// Goal: main_thread_share at most 0.10, all_threads_ms half the first or
// less, at most 15 draws, 60 frames a second with two cores free. Run it
// alone (--benchmark_filter=DrawnStageFrame): the state is the process's.
// First (RelWithDebInfo, gcc 12, llvmpipe on 15 cores, a load of 20): 49
// draws, 196 binds, 31 program changes, 234 uniform sets, 77 uploads;
// main_thread_share 0.19, all_threads_ms 50 (56 on a quiet machine).
// Latest (a load of 3 to 8, six rasteriser threads): 28.9 draws, 38 binds,
// 15.7 program changes, 25 uniform sets, 44 uploads; main_thread_share 0.11
// to 0.12 (tick 0.28 to 0.32 ms, draw 1.5 to 1.7 ms), all_threads_ms 27 to
// 29, frames of 7 ms; on two cores (taskset -c 0,1) 12.2 ms a frame, the
// longest 20 ms, all_threads_ms 19. Draws left: the shadow pass's casts, the
// background's four layers, the rim light of each fighter, the HUD's four.
// Fragments shaded in frame 200 (GL_SAMPLES_PASSED around every draw, not
// load-dependent): 1.01 million, from 2.57 million: the sky's far copies and
// what the street covers left out (1,033,200 to 189,600), the skyline and
// lamps cut where the street covers them (596,320 to 274,170), the street's
// overlapping copies cut (284,406 to 245,853), the presentation a blit
// (360,000 to none).
#include "bench_fixture.h"
#include "framework/framework_gl_backend.h"

#include "stage_one_play.h"
#include "support/xvfb_display.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The display first: the program's window opens on it, and it outlives the program.
struct DrawnStageOne {
    XvfbDisplay display{1280, 800, 24};
    std::unique_ptr<StageOnePlay> play = started(display);

    static std::unique_ptr<StageOnePlay> started(const XvfbDisplay& display)
    {
        if (!display.available()) throw std::runtime_error(display.skip_reason());
        return std::make_unique<StageOnePlay>(false);
    }
};

DrawnStageOne* reached_stage(benchmark::State& state)
{
    if (benchmark::GetBenchmarkFilter().find("DrawnStageFrame") == std::string::npos) {
        state.SkipWithError("run alone (--benchmark_filter=DrawnStageFrame): other fixtures replace the program's state");
        return nullptr;
    }
    try {
        static DrawnStageOne& stage = bench_fixture::kept<DrawnStageOne>();
        return &stage;
    } catch (const std::exception& failure) {
        state.SkipWithError(("run alone (--benchmark_filter=DrawnStageFrame): " + std::string(failure.what())).c_str());
        return nullptr;
    }
}

double seconds_of(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_DrawnStageFrame(benchmark::State& state)
{
    DrawnStageOne* reached = reached_stage(state);
    if (!reached) return;
    StageOnePlay& stage = *reached->play;
    const auto* backend = dynamic_cast<const fna::GlBackend*>(&graphics::get_Device().backend());
    if (backend == nullptr) {
        state.SkipWithError("the program's window draws with another backend");
        return;
    }
    // The play to the wave only ticks: in the first run these are the
    // stage's first drawn frames, where a GL state first met is compiled.
    double longestFirstFrame = 0;
    for (int32_t i = 0; i < 60; ++i) {
        const double start = seconds_of(CLOCK_MONOTONIC);
        stage.tick();
        stage.draw();
        longestFirstFrame = std::max(longestFirstFrame, seconds_of(CLOCK_MONOTONIC) - start);
    }
    const fna::GlCounters before = backend->counters();
    const double mainBefore = seconds_of(CLOCK_THREAD_CPUTIME_ID);
    const double allBefore = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
    int64_t frames = 0;
    int64_t offStage = 0;
    double tickSeconds = 0;
    double longestFrame = 0;
    for (auto _ : state) {
        const double frameStart = seconds_of(CLOCK_MONOTONIC);
        const double tickStart = seconds_of(CLOCK_THREAD_CPUTIME_ID);
        stage.tick();
        tickSeconds += seconds_of(CLOCK_THREAD_CPUTIME_ID) - tickStart;
        stage.draw();
        longestFrame = std::max(longestFrame, seconds_of(CLOCK_MONOTONIC) - frameStart);
        offStage += stage.on_stage() ? 0 : 1;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const double mainSeconds = seconds_of(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
    const double allSeconds = seconds_of(CLOCK_PROCESS_CPUTIME_ID) - allBefore;
    const fna::GlCounters& after = backend->counters();
    state.counters["draws"] = static_cast<double>(after.draws - before.draws) / n;
    state.counters["texture_binds"] = static_cast<double>(after.textureBinds - before.textureBinds) / n;
    state.counters["program_changes"] = static_cast<double>(after.programChanges - before.programChanges) / n;
    state.counters["uniform_sets"] = static_cast<double>(after.uniformSets - before.uniformSets) / n;
    state.counters["buffer_uploads"] = static_cast<double>(after.bufferUploads - before.bufferUploads) / n;
    state.counters["main_thread_share"] = mainSeconds / n / (1.0 / 60.0);
    state.counters["all_threads_ms"] = allSeconds * 1000.0 / n;
    // The main thread's CPU in the tick, and in the draw and present.
    state.counters["tick_ms"] = tickSeconds * 1000.0 / n;
    state.counters["draw_ms"] = (mainSeconds - tickSeconds) * 1000.0 / n;
    // Wall time: the longest of the 60 frames before the timing (in the
    // first run, the stage's first drawn frames) and of the timed ones.
    state.counters["longest_first_frame_ms"] = longestFirstFrame * 1000.0;
    state.counters["longest_frame_ms"] = longestFrame * 1000.0;
    state.counters["enemies_at_end"] = stage.enemies();
    state.counters["frames_off_stage"] = static_cast<double>(offStage);
}
BENCHMARK(BM_DrawnStageFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
