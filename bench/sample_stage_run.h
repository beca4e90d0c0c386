#pragma once
// SampleStageRun: the sample stage (tests/support/sample_stage_game.h) as the
// simulation benchmarks step it: warmed up for 60 frames, a snapshot taken,
// then stepped quietly with the benchmark's inputs and set back to the
// snapshot every 600 frames, outside the timing, so every run steps the
// same frames. Each restore first makes the run's game current again (its
// records and state), which a fixture built since may have replaced, and
// gives every character the room spawning gives it (a copy starts without),
// so the frames' allocations are those of a game stepped all along.
// time_frames and time_copy_and_equality are the two timed loops each such
// benchmark compares: one frame per iteration (with its
// heap allocations as a counter; the benchmark may drive the extra
// fighters before each step) and its reference, a deep copy of the
// running state plus its deep equality with it (what a desync check costs).

#include "data_folder/sample_stage_play.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/frame_room.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/sample_stage_game.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

class SampleStageRun {
public:
    static constexpr int32_t warmUpFrames = 60;
    static constexpr int32_t framesBetweenRestores = 600;
    using Inputs = sample_stage::FrameInputs (*)(int32_t frameSinceSnapshot);

    // beforeSnapshot runs after the warm-up, on the running game;
    // extraFighters non-player fighters join the four players.
    explicit SampleStageRun(Inputs inputs, const std::function<void(SampleStageGame&)>& beforeWarmUp = {},
                            const std::function<void(SampleStageGame&)>& beforeSnapshot = {},
                            int32_t extraFighters = sample_stage::maxExtraFighters)
        : game(extraFighters), _inputs(inputs)
    {
        if (beforeWarmUp) beforeWarmUp(game);
        for (int32_t i = 0; i < warmUpFrames; ++i) step();
        if (beforeSnapshot) beforeSnapshot(game);
        snapshot = reflection::deep_clone(game.state);
        frame = 0;
    }
    void step()
    {
        game.state->advance_one_frame(_inputs(frame), true);
        ++frame;
    }
    void restore()
    {
        game.state = reflection::deep_clone(snapshot);
        game.make_current();
        for (const std::shared_ptr<Character>& character : game.state->get_ActiveLevelState()->characterList)
            make_frame_room(*character);
        frame = 0;
    }

    SampleStageGame game;
    std::shared_ptr<GameState> snapshot;
    int32_t frame = 0;  // frames stepped since the snapshot

private:
    Inputs _inputs;
};

// Sets what the extra fighters do in the frame about to be stepped.
using DriveExtraFighters = void (*)(GameState& state, int32_t frameSinceSnapshot);

inline void time_frames(benchmark::State& state, SampleStageRun& run, DriveExtraFighters drive = nullptr)
{
    run.restore();
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (run.frame == SampleStageRun::framesBetweenRestores) {
            state.PauseTiming();
            run.restore();
            state.ResumeTiming();
        }
        const AllocationCounter counter;
        if (drive) drive(*run.game.state, run.frame);
        run.step();
        allocations += counter.count();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The share of fighters `counted` holds for, over the frames of one run
// between restores driven by `drive`; stepped outside the timing.
inline double share_of_fighters(SampleStageRun& run, DriveExtraFighters drive, bool (*counted)(const Character&))
{
    run.restore();
    int64_t hits = 0;
    int64_t all = 0;
    for (int32_t frame = 0; frame < SampleStageRun::framesBetweenRestores; ++frame) {
        drive(*run.game.state, run.frame);
        run.step();
        for (const std::shared_ptr<Character>& c : run.game.state->get_ActiveLevelState()->characterList) {
            hits += counted(*c) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(all);
}

inline void time_copy_and_equality(benchmark::State& state, SampleStageRun& run)
{
    run.restore();
    for (int32_t i = 0; i < SampleStageRun::framesBetweenRestores / 2; ++i) run.step();
    for (auto _ : state) {
        const auto copy = reflection::deep_clone(run.game.state);
        benchmark::DoNotOptimize(reflection::deep_equals(box(copy), box(run.game.state), false));
    }
}
