// Fighting characters on the sample stage (four players, thirty extra
// fighters), every one inside a move at every frame. BM_FightingFrame: one
// quiet advance_one_frame, the players chaining punches (X every fourth
// frame) through links and interrupt passes, the enemies running "Siege", a
// controlled walk over a 600-frame animation added here; back to the snapshot
// every 600 frames outside the timing; counter: allocations a frame.
// Reference (BM_FightingCopyAndEquality): a deep copy plus deep equality of
// the running state. Goal: at most 2x (34 fighters within 1.5 % of the tick).
// Latest (medians of 5, RelWithDebInfo, a load of 9 to 12): 47 to 50 us with
// 0.022 allocations a frame against 36 to 38 us, 1.3x to 1.33x; callgrind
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
