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
// Figures (medians of CPU time over 3 repetitions, RelWithDebInfo): at first,
// at a load of about 23 on 8 cores, a frame 38.6 us (0.23 % of the tick)
// with 0.8 allocations per frame (the fresh states of the players' move
// starts and ends), the reference 19.4 us: a ratio of 1.99. Three runs
// later, with the fighters' asset look-ups kept resolved and the level's
// other passes grown (the AI's line of sight among them), at a load of 8:
// a frame 68 to 72 us (0.4 % of the tick) with 0.81 allocations per
// frame, the reference 27 to 33 us: a ratio of 2.2 to 2.6, above the goal.
// Callgrind (`--toggle-collect` on `GameState::advance_one_frame`; a run of
// 60 warm-up frames and one timed frame against one of 60 and 369, the
// difference over 368): 464,800 instructions a frame, 13,700 a fighter.
// Over the whole run the character frames take 54 %, `UpdateMove` 21 %,
// the six interrupt passes (`move_links::interrupt`) 4.3 %, the link loop
// (`take_open_link`) 0.5 % and the jump cancel 0.2 %; outside the
// fighters, the background collision pass 17 %, the AI's line of sight
// 6 % and `dynamic_cast` (collision and level objects) 8.6 %.
// Then, with the spare state objects and the world passes' kept look-ups,
// at a load of 12 (5 repetitions): a frame 62 to 64 us with 0.022
// allocations per frame, the reference 40 to 43 us (the state copied has
// grown): a ratio of 1.5. Callgrind (the same toggle; a run of one timed
// frame against one of 868, the difference over the frames between):
// 402,100 instructions a frame, 11,800 a fighter.
// Now (the current move, the definition, the decor and the globals handed
// by reference or kept per thread instead of copied or resolved under a
// lock; the character, its target and the level objects told apart by
// the address of their exact type, core/exact_cast.h), at a load of 9 to
// 12 (5 repetitions): a frame 47 to 50 us (0.3 % of the 16.67 ms tick)
// with 0.022 allocations per frame (from 0.81: the spares serve the move
// starts and ends; over 100 timed frames under the debugger, no heap
// request, no state object, list room or array made: what is counted are
// other pooled blocks handed out again), the reference 36 to 38 us: a ratio of
// 1.3 to 1.33, inside the goal of 2. Callgrind: 344,800 instructions a
// frame, 10,100 a fighter; the character frames 61 %, `UpdateMove` 27 %,
// the six interrupt passes 5.0 %, the link loop 0.7 % and the jump cancel
// 0.3 %; outside the fighters' code, the hit exchange 12.5 %, the
// background collision pass 9.3 %, the AI's line of sight 7.9 % (one
// precise sliding cast a frame), the definition's sprite resolved under
// its lock (the raw hurt box, `CharacterData::RawSpriteData`) 3 % and
// `dynamic_cast` 0.3 %.
#include "bench_fixture.h"
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "persistence/asset_cache.h"
#include "sample_stage_run.h"

namespace {

constexpr int32_t framesBetweenRestores = SampleStageRun::framesBetweenRestores;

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

// The thirty enemies start "Siege" at the snapshot; the players keep to
// their inputs.
void start_sieges(SampleStageGame& game)
{
    const auto siege = asset_cache::get<CharacterData>(String(sample_stage::fighterPath))->get_move("Siege");
    for (const std::shared_ptr<Character>& character : game.state->get_ActiveLevelState()->characterList) {
        if (character->IsPlayer()) continue;
        game::character = character;
        const std::shared_ptr<CharacterState> current = character->state;
        current->start_move(siege);
    }
    game::character = nullptr;
}

SampleStageRun& run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(
        fighting_inputs, [](SampleStageGame&) { add_siege_move(); }, start_sieges);
    return instance;
}

void BM_FightingFrame(benchmark::State& state) { time_frames(state, run()); }
BENCHMARK(BM_FightingFrame)->Unit(benchmark::kMicrosecond);

void BM_FightingCopyAndEquality(benchmark::State& state) { time_copy_and_equality(state, run()); }
BENCHMARK(BM_FightingCopyAndEquality)->Unit(benchmark::kMicrosecond);

}  // namespace
