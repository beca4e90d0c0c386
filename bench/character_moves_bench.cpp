// Fighting characters on the sample stage (tests/support/sample_stage_game.h,
// four players and thirty extra fighters), every one inside a move at every
// frame:
// - BM_FightingFrame: one GameState::advance_one_frame per iteration, quiet.
//   The players press X every fourth frame, so they chain the punches
//   through their links with the interrupt passes and the link loop tested
//   every frame; the thirty enemies run "Siege", a move added here to the
//   fighter with a controlled walk over a 600-frame animation, started at
//   the snapshot. The state goes back to the snapshot every 600 frames,
//   outside the timing; reports the allocations per frame;
// - BM_FightingCopyAndEquality, the reference of the same run: a deep copy
//   of the running state plus its deep equality with it. Goal: the frame at
//   most 2 times the reference (34 fighting characters within 1.5 % of the
//   16.67 ms tick).
// Figures (medians of CPU time over 3 repetitions, RelWithDebInfo, a machine
// at a load of about 23 on 8 cores): a frame 38.6 us (0.23 % of the tick)
// with 0.8 allocations per frame (the fresh states of the players' move
// starts and ends), the reference 19.4 us: a ratio of 1.99, at the goal of
// 2. Callgrind counts per character and per frame, with the share of the
// interrupt passes and the link loop, are still to be taken.
#include "data_folder/sample_stage.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/sample_stage_game.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t warmUpFrames = 60;
constexpr int32_t framesBetweenRestores = 600;

sample_stage::FrameInputs fighting_inputs(int32_t frame)
{
    sample_stage::FrameInputs inputs{};
    if (frame % 4 == 0)
        for (auto& player : inputs) player.set(com_to_meta_game::PlayerFrameInputs_s::attackXBit);
    return inputs;
}

// The enemies' long move: a controlled walk over 600 frames.
void add_siege_move()
{
    const auto sprite = asset_cache::get<AnimatedSpriteData>(String(sample_stage::fighterSpritePath));
    auto siegeAnimation = std::make_shared<AnimatedSpriteData::Animation>(*sprite->animationArray[1]);
    siegeAnimation->set_Name(String("Siege"));
    siegeAnimation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(framesBetweenRestores + 1);
    Array<std::shared_ptr<AnimatedSpriteData::Animation>> animations(sprite->animationArray.Length() + 1);
    for (int32_t i = 0; i < sprite->animationArray.Length(); ++i) animations[i] = sprite->animationArray[i];
    animations[sprite->animationArray.Length()] = siegeAnimation;
    sprite->animationArray = animations;
    sprite->on_root_asset_modified(String(sample_stage::fighterSpritePath));

    const auto fighter = asset_cache::get<CharacterData>(String(sample_stage::fighterPath));
    auto siege = std::make_shared<CharacterData::Move>();
    siege->set_Name(String("Siege"));
    siege->controlSpeed = FixVec2(Fix(0x8000), Fix(0x8000));
    Array<std::shared_ptr<CharacterData::Move>> moves(fighter->moveArray.Length() + 1);
    for (int32_t i = 0; i < fighter->moveArray.Length(); ++i) moves[i] = fighter->moveArray[i];
    moves[fighter->moveArray.Length()] = siege;
    fighter->moveArray = moves;
    fighter->on_root_asset_modified(String(sample_stage::fighterPath));
}

struct Run {
    SampleStageGame game;
    std::shared_ptr<GameState> snapshot;
    int32_t frame = 0;  // frames stepped since the snapshot

    Run()
    {
        add_siege_move();
        for (int32_t i = 0; i < warmUpFrames; ++i) step();
        const auto siege = asset_cache::get<CharacterData>(String(sample_stage::fighterPath))->get_move("Siege");
        for (const std::shared_ptr<Character>& character : game.state->get_ActiveLevelState()->characterList) {
            if (character->IsPlayer()) continue;
            game::character = character;
            const std::shared_ptr<CharacterState> current = character->state;
            current->start_move(siege);
        }
        game::character = nullptr;
        snapshot = reflection::deep_clone(game.state);
        frame = 0;
    }
    void step()
    {
        game.state->advance_one_frame(fighting_inputs(frame), true);
        ++frame;
    }
    void restore()
    {
        game.state = reflection::deep_clone(snapshot);
        game::state = game.state;
        frame = 0;
    }
};

Run& run()
{
    static Run instance;
    return instance;
}

void BM_FightingFrame(benchmark::State& state)
{
    Run& r = run();
    r.restore();
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (r.frame == framesBetweenRestores) {
            state.PauseTiming();
            r.restore();
            state.ResumeTiming();
        }
        const AllocationCounter counter;
        r.step();
        allocations += counter.count();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightingFrame)->Unit(benchmark::kMicrosecond);

void BM_FightingCopyAndEquality(benchmark::State& state)
{
    Run& r = run();
    r.restore();
    for (int32_t i = 0; i < framesBetweenRestores / 2; ++i) r.step();
    for (auto _ : state) {
        const auto copy = reflection::deep_clone(r.game.state);
        benchmark::DoNotOptimize(reflection::deep_equals(box(copy), box(r.game.state), false));
    }
}
BENCHMARK(BM_FightingCopyAndEquality)->Unit(benchmark::kMicrosecond);

}  // namespace
