// The sample game's stage 1 played through its summary in a real window
// (a private Xvfb, Mesa's llvmpipe where no GPU is), the program's own frame
// loop running in real time: what a player sees of stalls. Scripted pads
// (one or four players) start the story, fight every wave and continue past
// the summary. Each frame's wall and main-thread CPU time is taken, with its
// update and its draw apart; frames over 50 ms are listed on stderr with
// where the run stood (and their start on the monotonic clock, to find them
// in `perf record -k CLOCK_MONOTONIC`). Counters: the longest frame, the
// frames over 50 ms, the first gameplay frame, the ticks dropped. While a
// frame runs past 40 ms a watcher takes the main thread's stack every 50 ms
// (a signal; the frames are named after the run), printed for the longest
// frames and those of most main-thread CPU.
// The GL backend's record of state combinations tells each frame that met
// combinations no frame before it did (the driver compiles each at its first
// draw) or uploaded a whole texture: those frames of the stage and its
// summary are listed with what they met. A session's first frame is drawn
// out of sight (program::gameplayShown) and counts as loading; the first
// gameplay frame is the first one a player sees.
// Reference: the 16.7 ms of a tick. Goal: no frame over 50 ms in 20 runs,
// the first gameplay frame under 33 ms. One run a process
// (--benchmark_filter=SampleStageOneWindowRun/players:4); run several at once
// to see a busy machine.
// Latest (RelWithDebInfo, gcc 12, 22 runs, 4 at once beside the test suites
// at a load of 11 to 64 on 15 cores, Mesa's shader cache warm): the first
// gameplay frame takes 2.4 to 4.8 ms of main-thread CPU (17.8 to 25.6
// before) and meets at most one new combination; its wall, 22 to 84 ms, is
// the wait for llvmpipe's threads (9 ms in a run on a quieter machine,
// players:1, no frame over 50 ms there). No frame over 50 ms spends more
// than 8 ms of main-thread CPU: every one waits for llvmpipe's threads (6 to
// 293 of 1,100 to 5,600 frames a run, by the load). With the cache cold
// (MESA_SHADER_CACHE_DISABLE=true) the frame drawn out of sight compiles
// for 0.8 to 1.3 s during the loading, and the first gameplay frame takes
// 2.4 to 2.5 ms of CPU in two runs of three (0.7 to 3 s of wall before); in
// the third it met one new arrangement of the textures a many-texture
// sprite draw holds (61 ms of compiling). Three to five later frames still
// meet a new combination (such arrangements, a sprite draw of another
// program, the summary), 50 to 100 ms of compiling each with the cache cold.
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/framework_draw_combinations.h"
#include "framework/framework_gl_backend.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/background_loading.h"
#include "platform/main_loop.h"
#include "platform/online/player_slots.h"
#include "core/stack_frames.h"
#include "framework/stack_symbols.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"
#include "support/xvfb_display.h"

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace window_play;

constexpr double slowFrameMs = 50.0;

double now_ms(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall and main-thread CPU time of a stretch of the frame.
struct Span {
    double wallMs = 0;
    double cpuMs = 0;
};

class SpanClock {
public:
    SpanClock() : _wall(now_ms(CLOCK_MONOTONIC)), _cpu(now_ms(CLOCK_THREAD_CPUTIME_ID)) {}
    Span elapsed() const { return {now_ms(CLOCK_MONOTONIC) - _wall, now_ms(CLOCK_THREAD_CPUTIME_ID) - _cpu}; }
    double started() const { return _wall; }

private:
    double _wall;
    double _cpu;
};

// Takes the main thread's stack while a frame runs long: its own thread
// looks every 5 ms and signals the main thread, whose handler takes the
// stack (no allocation, no lock).
class StallSampler {
public:
    static constexpr int capacity = 16;
    static constexpr double firstSampleMs = 40;
    static constexpr double sampleEveryMs = 50;

    StallSampler() : _main(pthread_self())
    {
        struct sigaction action {};
        action.sa_handler = [](int) {
            StallSampler& s = *current;
            const int n = s._taken.load(std::memory_order_relaxed);
            if (n >= capacity) return;
            utils::capture_stack_frames(s._samples[static_cast<size_t>(n)], 1);
            s._taken.store(n + 1, std::memory_order_release);
        };
        action.sa_flags = SA_RESTART;
        sigaction(signal(), &action, &_previous);
        current = this;
        // The unwinder's first walk finds its tables (and may lock): not in the handler.
        utils::StackFrames warmUp;
        utils::capture_stack_frames(warmUp, 0);
        _watcher = std::thread([this] { watch(); });
    }
    ~StallSampler()
    {
        _stop = true;
        _watcher.join();
        sigaction(signal(), &_previous, nullptr);
        current = nullptr;
    }

    void frame_started()
    {
        _running.store(false);
        _taken.store(0);
        _startMs.store(now_ms(CLOCK_MONOTONIC));
        _running.store(true);
    }
    std::vector<utils::StackFrames> frame_ended()
    {
        _running.store(false);
        const int n = _taken.load(std::memory_order_acquire);
        return {_samples.begin(), _samples.begin() + n};
    }

private:
    static int signal() { return SIGRTMIN + 3; }
    void watch()
    {
        double nextMs = 0;
        double startMs = -1;
        while (!_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!_running.load()) continue;
            const double started = _startMs.load();
            if (started != startMs) startMs = started, nextMs = started + firstSampleMs;
            if (now_ms(CLOCK_MONOTONIC) < nextMs) continue;
            nextMs += sampleEveryMs;
            pthread_kill(_main, signal());
        }
    }

    static inline StallSampler* current = nullptr;
    pthread_t _main;
    struct sigaction _previous {};
    std::array<utils::StackFrames, capacity> _samples{};
    std::atomic<int> _taken{0};
    std::atomic<double> _startMs{0};
    std::atomic<bool> _running{false};
    std::atomic<bool> _stop{false};
    std::thread _watcher;
};

enum class Phase { menus, loading, stage, summary };

const char* phase_name(Phase phase)
{
    constexpr std::array<const char*, 4> names{"menus", "loading", "stage", "summary"};
    return names[static_cast<size_t>(phase)];
}

// hiddenDraw: the frame drew a session's first frame out of sight.
Phase phase_now(bool hiddenDraw)
{
    if (asset_cache::get_IsLoading() || hiddenDraw) return Phase::loading;
    if (program_window::top_screen<program::StageSummaryScreen>()) return Phase::summary;
    return program::shell().in_gameplay() ? Phase::stage : Phase::menus;
}

bool summary_on_stack()
{
    for (const auto& screen : program::get_ScreenManager().screenList)
        if (dynamic_cast<const program::StageSummaryScreen*>(screen.get())) return true;
    return false;
}

struct Frame {
    int64_t index = 0;
    Phase phase = Phase::menus;
    double startMs = 0;
    Span whole;
    Span update;
    Span draw;
    int64_t ticksRun = 0;
    int64_t ticksDropped = 0;
    size_t foesDown = 0;
    bool hiddenDraw = false;       // drew the session's first frame out of sight
    int64_t newCombinations = 0;   // state combinations the GL backend met for the first time
    int64_t textureUploads = 0;
    std::string combinationsMet;   // described, when new ones were
    std::vector<utils::StackFrames> stacks;  // taken while it ran long
};

// The window's GL backend (none on another backend).
const fna::GlBackend* gl_backend()
{
    return dynamic_cast<const fna::GlBackend*>(&graphics::get_Device().backend());
}

int64_t combinations_met()
{
    const fna::GlBackend* gl = gl_backend();
    return gl != nullptr ? static_cast<int64_t>(gl->draw_combinations().size()) : 0;
}

int64_t texture_uploads()
{
    const fna::GlBackend* gl = gl_backend();
    return gl != nullptr ? gl->counters().textureUploads : 0;
}

// The combinations the GL backend met from `first` on, one a line.
std::string described_combinations(size_t first)
{
    const fna::GlBackend* gl = gl_backend();
    std::string text;
    for (size_t i = first; gl != nullptr && i < gl->draw_combinations().size(); ++i) {
        const fna::DrawCombination& c = gl->draw_combinations().met()[i];
        char line[256];
        std::snprintf(line, sizeof line,
                      "    program %u layout %d blend %d/%d %d,%d,%d,%d mask %d depth %d/%d cull %d scissor %d target %d",
                      c.program, c.vertexLayout, c.colorBlend, c.alphaBlend, c.colorSource, c.colorDestination,
                      c.alphaSource, c.alphaDestination, c.writeChannels, c.depthTest, c.depthWrite, c.cull,
                      c.scissorTest, c.targetFormat);
        text += line;
        for (const fna::SampledUnit& unit : c.units)
            text += " [" + std::to_string(unit.textureFormat) + " " + std::to_string(unit.filter) + " " +
                    std::to_string(unit.mipmapped) + std::to_string(unit.powerOfTwo) + "]";
        text += "\n";
    }
    return text;
}

// The distinct stacks among a frame's samples, each with how often it was taken.
void print_stacks(const Frame& frame)
{
    std::vector<std::pair<std::string, int>> named;
    for (const utils::StackFrames& stack : frame.stacks) {
        std::string text = platform::describe_stack_frames(stack);
        const auto same = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == text; });
        if (same != named.end()) ++same->second;
        else named.emplace_back(std::move(text), 1);
    }
    std::fprintf(stderr, "stacks of frame %lld (%.1f ms wall, %.1f cpu):\n", static_cast<long long>(frame.index),
                 frame.whole.wallMs, frame.whole.cpuMs);
    for (const auto& [text, count] : named) std::fprintf(stderr, "  %d sample(s):\n%s\n", count, text.c_str());
}

// The scripted players and what they have reached.
class Players {
public:
    explicit Players(int32_t count) : _fights(static_cast<size_t>(count))
    {
        for (int32_t i = 0; i < count; ++i) {
            _pads.push_back(std::make_unique<VirtualPad>());
            if (!_pads.back()->attached() && error.empty()) error = _pads.back()->error();
        }
        for (size_t i = 0; i < _pads.size(); ++i) {
            _menuTaps.push_back(tap_a(*_pads[i]));
            _fighters.push_back(fight_through(*_pads[i], _fights[i], static_cast<int32_t>(i),
                                              [](const Character& c) { return c.IsEnemy(); }));
        }
    }

    // Sets the pads for the coming frame: the first pad opens the
    // character selection, the others join it, all start the story and
    // fight; on the summary they let go, and press A once it is finished.
    void press(int64_t frame)
    {
        const int32_t tick = static_cast<int32_t>(frame);
        const program::StageSummaryScreen* summary = program_window::top_screen<program::StageSummaryScreen>();
        sawSummary = sawSummary || summary;
        if (sawSummary) {
            // The summary counts on its own, then waits for a press (as
            // does a pack it unlocked).
            const bool counting = summary && summary->currentStep < program::StageSummaryScreen::StepEnum::xpUpWait;
            for (auto& pad : _pads) {
                release(*pad);
                pad->set_button(SDL_CONTROLLER_BUTTON_A, !counting && tick % 20 < 2);
            }
            return;
        }
        const bool selecting = program_window::top_screen<program::CharacterSelectionScreen>() != nullptr;
        const size_t joined = static_cast<size_t>(online::get_assigned_player_count());
        for (size_t i = 0; i < _pads.size(); ++i) {
            if (program::shell().in_gameplay()) _fighters[i](tick);
            // The first pad opens the selection, where the others join one
            // by one; then all press on into the story.
            else if (joined == _pads.size() || (selecting ? i == joined : i == 0))
                _menuTaps[i](tick + 5 * static_cast<int32_t>(i));
        }
        breakStall();
    }
    size_t foes_down() const { return _fights[0].foesDown.size(); }

    bool sawSummary = false;
    std::string error;  // why a pad did not attach

private:
    static void release(VirtualPad& pad)
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) pad.set_button(static_cast<SDL_GameControllerButton>(b), false);
    }
    // Players chasing one foe can pin it where none reaches it: a stage
    // whose foes stop falling for a minute is cleared.
    void breakStall()
    {
        const std::shared_ptr<LevelState> level = program::shell().in_gameplay() ? game::get_LevelState() : nullptr;
        if (!level) return;
        const size_t down = foes_down();
        _stalled = down == _downBefore ? _stalled + 1 : 0;
        _downBefore = down;
        if (_stalled > 3600) level->kill_all_enemies(false, {}, false), _stalled = 0;
    }

    std::vector<std::unique_ptr<VirtualPad>> _pads;
    std::vector<Fight> _fights;
    std::vector<std::function<void(int32_t)>> _menuTaps;
    std::vector<std::function<void(int32_t)>> _fighters;
    size_t _downBefore = 0;
    int32_t _stalled = 0;
};

bool startedOnce = false;

void BM_SampleStageOneWindowRun(benchmark::State& state)
{
    if (benchmark::GetBenchmarkFilter().find("SampleStageOneWindowRun") == std::string::npos) {
        state.SkipWithError("run alone (--benchmark_filter=SampleStageOneWindowRun/players:4): it plays a minute in a window");
        return;
    }
    if (startedOnce) {
        state.SkipWithError("one run a process: the program's state is the process's");
        return;
    }
    startedOnce = true;
    XvfbDisplay display(1280, 800, 24);
    if (!display.available()) {
        state.SkipWithError(display.skip_reason().c_str());
        return;
    }
    TempFolder root;
    const std::string data = root / "data";
    const auto tool = test_support::run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(),
                                                std::chrono::seconds(120));
    if (tool.exitCode != 0) {
        state.SkipWithError(("the data tool failed: " + tool.output).c_str());
        return;
    }
    TestSaveFolder saves;
    if (!program_window::start_sample_window(data)) {
        state.SkipWithError("the program did not start");
        return;
    }
    Players players(static_cast<int32_t>(state.range(0)));
    if (!players.error.empty()) {
        state.SkipWithError(players.error.c_str());
        program::shutdown();
        xna::destroy();
        return;
    }

    Frame frame;
    const xna::UpdateDelegate update = xna::updateDelegate;
    const xna::DrawDelegate draw = xna::drawDelegate;
    xna::updateDelegate = [&] {
        const SpanClock clock;
        update();
        frame.update = clock.elapsed();
    };
    xna::drawDelegate = [&](float seconds) {
        const SpanClock clock;
        const bool hidden = !program::gameplayShown;
        draw(seconds);
        frame.draw = clock.elapsed();
        frame.hiddenDraw = hidden && program::gameplayShown;
    };

    std::vector<Frame> frames;
    StallSampler sampler;
    int64_t firstGameplayFrame = -1;
    int64_t framesAfterSummary = 0;
    constexpr int64_t frameCap = 60 * 60 * 15;
    for (auto _ : state) {
        for (int64_t index = 0; index < frameCap && framesAfterSummary < 120; ++index) {
            players.press(index);
            const platform::PacingState before = platform::pacing();
            frame = Frame{};
            frame.index = index;
            const SpanClock clock;
            frame.startMs = clock.started();
            const int64_t combinationsBefore = combinations_met();
            const int64_t uploadsBefore = texture_uploads();
            sampler.frame_started();
            xna::game()->RunOneFrame();
            frame.whole = clock.elapsed();
            frame.stacks = sampler.frame_ended();
            frame.phase = phase_now(frame.hiddenDraw);
            frame.newCombinations = combinations_met() - combinationsBefore;
            if (frame.newCombinations > 0 && frame.phase != Phase::menus)
                frame.combinationsMet = described_combinations(static_cast<size_t>(combinationsBefore));
            frame.textureUploads = texture_uploads() - uploadsBefore;
            frame.ticksRun = platform::pacing().ticksRun - before.ticksRun;
            frame.ticksDropped = platform::pacing().ticksDropped - before.ticksDropped;
            frame.foesDown = players.foes_down();
            if (firstGameplayFrame < 0 && frame.phase == Phase::stage) firstGameplayFrame = index;
            if (players.sawSummary && !summary_on_stack()) ++framesAfterSummary;
            frames.push_back(frame);
        }
    }
    xna::updateDelegate = update;
    xna::drawDelegate = draw;
    program::shutdown();
    xna::destroy();

    int64_t slow = 0;
    int64_t dropped = 0;
    for (const Frame& f : frames) {
        dropped += f.ticksDropped;
        if (f.whole.wallMs <= slowFrameMs) continue;
        ++slow;
        std::fprintf(stderr,
                     "frame %lld (%s, %zu foes down) at %.3f ms: %.1f ms wall, %.1f cpu; update %.1f (%.1f cpu), "
                     "draw %.1f (%.1f cpu); %lld ticks run, %lld dropped; %lld new state combinations, %lld texture "
                     "uploads\n",
                     static_cast<long long>(f.index), phase_name(f.phase), f.foesDown, f.startMs, f.whole.wallMs,
                     f.whole.cpuMs, f.update.wallMs, f.update.cpuMs, f.draw.wallMs, f.draw.cpuMs,
                     static_cast<long long>(f.ticksRun), static_cast<long long>(f.ticksDropped),
                     static_cast<long long>(f.newCombinations), static_cast<long long>(f.textureUploads));
    }
    // Frames of the stage or its summary that compiled or uploaded what the
    // loading did not prepare.
    int64_t firstUses = 0;
    for (const Frame& f : frames) {
        if ((f.phase != Phase::stage && f.phase != Phase::summary) || (f.newCombinations == 0 && f.textureUploads == 0))
            continue;
        ++firstUses;
        std::fprintf(stderr, "frame %lld (%s, %zu foes down): %lld new state combinations, %lld texture uploads; "
                             "%.1f ms wall, %.1f cpu\n",
                     static_cast<long long>(f.index), phase_name(f.phase), f.foesDown,
                     static_cast<long long>(f.newCombinations), static_cast<long long>(f.textureUploads), f.whole.wallMs,
                     f.whole.cpuMs);
        std::fputs(f.combinationsMet.c_str(), stderr);
    }
    std::vector<const Frame*> byWall;
    for (const Frame& f : frames)
        if (!f.stacks.empty()) byWall.push_back(&f);
    std::vector<const Frame*> byCpu = byWall;
    const size_t shown = std::min<size_t>(4, byWall.size());
    std::partial_sort(byWall.begin(), byWall.begin() + static_cast<std::ptrdiff_t>(shown), byWall.end(),
                      [](const Frame* a, const Frame* b) { return a->whole.wallMs > b->whole.wallMs; });
    std::partial_sort(byCpu.begin(), byCpu.begin() + static_cast<std::ptrdiff_t>(shown), byCpu.end(),
                      [](const Frame* a, const Frame* b) { return a->whole.cpuMs > b->whole.cpuMs; });
    for (size_t i = 0; i < shown; ++i) print_stacks(*byWall[i]);
    for (size_t i = 0; i < shown; ++i)
        if (std::find(byWall.begin(), byWall.begin() + static_cast<std::ptrdiff_t>(shown), byCpu[i]) ==
            byWall.begin() + static_cast<std::ptrdiff_t>(shown))
            print_stacks(*byCpu[i]);
    // The longest frame of each phase once start-up is over.
    std::array<double, 4> longest{};
    for (const Frame& f : frames) {
        double& l = longest[static_cast<size_t>(f.phase)];
        l = std::max(l, f.whole.wallMs);
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["over_50ms"] = static_cast<double>(slow);
    state.counters["frames_with_first_uses"] = static_cast<double>(firstUses);
    state.counters["ticks_dropped"] = static_cast<double>(dropped);
    for (size_t p = 0; p < longest.size(); ++p)
        state.counters[std::string("longest_") + phase_name(static_cast<Phase>(p)) + "_ms"] = longest[p];
    if (firstGameplayFrame >= 0) {
        const Frame& first = frames[static_cast<size_t>(firstGameplayFrame)];
        std::fprintf(stderr,
                     "first gameplay frame %lld at %.3f ms: %.1f ms wall, %.1f cpu; update %.1f (%.1f cpu), "
                     "draw %.1f (%.1f cpu); %lld new state combinations, %lld texture uploads\n",
                     static_cast<long long>(first.index), first.startMs, first.whole.wallMs, first.whole.cpuMs,
                     first.update.wallMs, first.update.cpuMs, first.draw.wallMs, first.draw.cpuMs,
                     static_cast<long long>(first.newCombinations), static_cast<long long>(first.textureUploads));
        state.counters["first_gameplay_new_combinations"] = static_cast<double>(first.newCombinations);
        state.counters["first_gameplay_frame_ms"] = first.whole.wallMs;
        state.counters["first_gameplay_cpu_ms"] = first.whole.cpuMs;
        state.counters["first_gameplay_draw_ms"] = first.draw.wallMs;
    }
    state.counters["reached_summary"] = players.sawSummary ? 1 : 0;
}
BENCHMARK(BM_SampleStageOneWindowRun)->ArgName("players")->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
