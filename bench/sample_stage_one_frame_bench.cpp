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
// a tick, at most 0.01 a draw. Latest: 0.12 a tick and 0.18 a draw, all of
// them a number that changed as it counts (its text, its text texture).
// BM_SampleStageOneFramePaced pauses between frames outside the timing (none,
// 16.7 ms spun, slept, 64 MiB swept, 1 ms spun) to show why the program's
// frames cost 2 to 3.7 times these; latest (a load of 36): 149, 392, 430, 412
// and 174 us, the instructions the same: the core's other work in a pause
// empties the caches.
#include "bench_fixture.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gui/gui_wall_clock.h"
#include "gui/text_texture_cache.h"
#include "platform/online/player_slots.h"
#include "platform/text_rendering.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "reference_quads.h"
#include "recorded_quads.h"
#include "support/alloc_counter.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace window_play;

constexpr int32_t players = 4;
constexpr size_t largestWaveFoes = 3;
constexpr size_t foesBeforeAndInTheLargestWave = 8;  // 2, 3, then 3

int32_t enemies_standing()
{
    int32_t count = 0;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return 0;
    for (const std::shared_ptr<Character>& c : level->characterList) count += c->IsEnemy() && c->life > Fix() ? 1 : 0;
    return count;
}

bool all_on_stage()
{
    if (!program::shell().in_gameplay() || !game::state) return false;
    for (int32_t player = 0; player < players; ++player)
        if (!game::get_character_by_player_id(player)) return false;
    return true;
}

void require(const testing::AssertionResult& result)
{
    if (!result) throw std::runtime_error(result.message());
}

// The program on stage 1 with its largest wave, and the four players' scripts.
class StageOne {
public:
    StageOne()
    {
        const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {_data}, {}, _root.path().string(),
                                                    std::chrono::seconds(120));
        if (tool.exitCode != 0) throw std::runtime_error("the data tool failed: " + tool.output);
        if (!program_window::start_sample_window(_data, true)) throw std::runtime_error("the program did not start");
        for (auto& pad : _pads) {
            pad = std::make_unique<VirtualPad>();
            if (!pad->attached()) throw std::runtime_error(pad->error());
        }
        require(tap_until(*_pads[0], SDL_CONTROLLER_BUTTON_A,
                          [] { return program_window::top_screen<program::CharacterSelectionScreen>() != nullptr; },
                          "reached character selection"));
        for (int32_t i = 1; i < players; ++i)
            require(tap_until(*_pads[i], SDL_CONTROLLER_BUTTON_A,
                              [i] { return online::get_assigned_player_count() == i + 1; }, "let a pad join"));
        std::vector<std::function<void(int32_t)>> taps;
        for (const auto& pad : _pads) taps.push_back(tap_a(*pad));
        // The cut-scenes before the stage wait for the loading thread, whose
        // pace the machine's load sets, however fast the ticks come: a
        // budget of 3,000 ticks ran out on a busy machine.
        require(play_until(all_on_stage,
                           [&](int32_t tick) {
                               for (size_t i = 0; i < taps.size(); ++i) taps[i](tick + 5 * static_cast<int32_t>(i));
                           },
                           30000, "started the story for everyone"));
        for (int32_t player = 0; player < players; ++player)
            _fighters.push_back(fight_through(*_pads[player], _fights[player], player,
                                              [](const Character& c) { return c.IsEnemy(); }));
        // Four players chasing one foe can pin it where none reaches it:
        // a wave before the largest that stalls is knocked out.
        size_t downBefore = 0;
        int32_t stalledTicks = 0;
        require(play_until(
            [this] {
                return _fights[0].foesSeen.size() >= foesBeforeAndInTheLargestWave &&
                       enemies_standing() == static_cast<int32_t>(largestWaveFoes);
            },
            [&](int32_t) {
                press();
                const size_t down = _fights[0].foesDown.size();
                stalledTicks = down == downBefore ? stalledTicks + 1 : 0;
                downBefore = down;
                if (stalledTicks > 900 && _fights[0].foesSeen.size() < foesBeforeAndInTheLargestWave)
                    game::get_LevelState()->kill_all_enemies(false, {}, false);
            },
            20000, "met the largest wave"));
        // The text cache ages its textures by the wall clock, in 1/60 s: the
        // timed frames run far faster than a screen's 60 a second, and would
        // have every changed score rendered into a new texture while the old
        // ones are not yet idle. The cache sees the frames at 60 a second.
        const int64_t start = text_texture_cache::clock();
        text_texture_cache::clock = [this, start] { return start + _shownFrames * 10'000'000 / 60; };
    }
    ~StageOne()
    {
        text_texture_cache::clock = gui_wall_clock::local_time_ticks;
        program::shutdown();
        xna::destroy();
    }

    // One program frame: the pads set and a logic tick, then its draw presented.
    // The players' jabs would clear the wave within the timed frames and end
    // the stage (its save written, the summary shown): the wave's foes get
    // their life back after each tick, so every frame fights the whole wave.
    // Kept out of line so that callgrind's --toggle-collect can name it.
    [[gnu::noinline]] void tick()
    {
        press();
        program::do_update();
        for (const std::shared_ptr<Character>& c : game::get_LevelState()->characterList)
            if (c->IsEnemy() && c->life > Fix()) c->life = c->get_MaxLife();
    }
    void draw()
    {
        program::draw(1.0f / 60.0f);
        graphics::get_Device().Present();
        ++_shownFrames;
    }
    int32_t drawn_quads() const
    {
        return recorded_quads(static_cast<const fna::RecordingBackend&>(graphics::get_Device().backend()));
    }
    int32_t enemies() const { return enemies_standing(); }

    // Lets the wave fall (the foes no longer get their life back) and plays
    // on until the stage's summary shows; then the pads rest.
    void reach_summary()
    {
        if (summary_on_top()) return;
        require(play_until(summary_on_top, [this](int32_t) { press(); }, 20000, "reached the stage summary"));
        for (auto& pad : _pads) release(*pad);
    }
    static bool summary_on_top() { return program_window::top_screen<program::StageSummaryScreen>() != nullptr; }
    // One frame on the summary: a logic tick, then its draw presented.
    [[gnu::noinline]] void summary_tick() { program::do_update(); }
    bool on_stage() const { return program::shell().in_gameplay(); }

private:
    static void release(VirtualPad& pad)
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) pad.set_button(static_cast<SDL_GameControllerButton>(b), false);
    }
    void press()
    {
        for (auto& fighter : _fighters) fighter(_tick);
        ++_tick;
    }

    TempFolder _root;
    std::string _data = _root / "data";
    TestSaveFolder _saves;
    std::array<std::unique_ptr<VirtualPad>, players> _pads;
    std::array<Fight, players> _fights;
    std::vector<std::function<void(int32_t)>> _fighters;
    int32_t _tick = 0;
    int64_t _shownFrames = 0;
};

StageOne& stage_one()
{
    static StageOne& stage = bench_fixture::kept<StageOne>();
    return stage;
}

// The stage, or null with the benchmark skipped when the program could not
// reach it: other benchmarks of the same process leave their records in the
// asset cache, in place of the folder's. The program's state is the whole
// process's (its device, record model, folder, sessions), which any other
// fixture built before or between its runs replaces: unless the run selects
// these benchmarks alone, they skip.
StageOne* reached_stage(benchmark::State& state)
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
StageOne* fought_stage(benchmark::State& state)
{
    StageOne* reached = reached_stage(state);
    if (reached && StageOne::summary_on_top()) {
        state.SkipWithError("the stage is over: BM_SampleStageOneSummaryFrame ran first");
        return nullptr;
    }
    return reached;
}

double meanQuads = 0;

void BM_SampleStageOneFrame(benchmark::State& state)
{
    StageOne* reached = fought_stage(state);
    if (!reached) return;
    StageOne& stage = *reached;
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
        quads += stage.drawn_quads();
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
    StageOne* reached = fought_stage(state);
    if (!reached) return;
    StageOne& stage = *reached;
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
    StageOne* reached = reached_stage(state);
    if (!reached) return;
    StageOne& stage = *reached;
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
        offSummary += StageOne::summary_on_top() ? 0 : 1;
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
