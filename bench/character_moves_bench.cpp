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
// Latest (medians of CPU time over 5 repetitions, RelWithDebInfo, a load of
// 9 to 12): a frame 47 to 50 us (0.3 % of the tick) with 0.022 allocations
// per frame, the reference 36 to 38 us: a ratio of 1.3 to 1.33, inside the
// goal. Callgrind (--toggle-collect on GameState::advance_one_frame):
// 344,800 instructions a frame, 10,100 a fighter.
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
