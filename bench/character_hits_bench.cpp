// Fighters exchanging hits on the sample stage (four players, thirty extra
// fighters) in 17 facing pairs on their own lanes, one of each pair on
// another team. BM_HitExchangeFrame: one quiet advance_one_frame, the players
// chaining punches (X every fourth frame), free extra fighters starting the
// chain on their eighth frame, so many are in hit stun, knocked up or
// juggled; back to the snapshot every 600 frames outside the timing; counter:
// allocations a frame. Reference (BM_HitExchangeCopyAndEquality): a deep copy
// plus deep equality of the running state. Goal: at most 2x.
// Latest (medians of 3, RelWithDebInfo, three runs at a load of 6 to 12 on 8
// cores): 49 to 56 us with 2.17 allocations a frame (fresh state objects of
// state changes), 53 % of the fighters in a hit state, against 24 to 29 us:
// 1.7x to 2.3x as the load moves, 1.9x at its middle; callgrind 360,400
// instructions a frame, 10,600 a fighter.
#include "bench_fixture.h"
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "sample_stage_run.h"

namespace {

sample_stage::FrameInputs punching_inputs(int32_t frame)
{
    sample_stage::FrameInputs inputs{};
    if (frame % 4 == 0)
        for (auto& player : inputs) player.set(com_to_meta_game::PlayerFrameInputs_s::attackXBit);
    return inputs;
}

// 17 pairs: the first of each faces right, the second faces it 1.15 to its
// right on the other team; lanes 0.3 apart in depth, pairs 4.0 apart in x.
void pair_up(SampleStageGame& game)
{
    const auto& characters = game.state->get_ActiveLevelState()->characterList;
    for (int32_t i = 0; i < characters.Count(); ++i) {
        const std::shared_ptr<Character>& c = characters[i];
        const int32_t pair = i / 2;
        const bool second = i % 2 == 1;
        const FixVec2 point(Fix::from_int(4) + Fix::from_int(4) * (pair % 9) + (second ? Fix(75366) : Fix()),
                            Fix::from_int(1) + Fix(0x4ccd) * (pair / 9) + Fix(0x2000) * (pair % 3));
        c->init_position(game::level_position_to_world_position(point, Fix()));
        c->change_direction(second ? Fix::from_int(-1) : Fix::One);
        if (second && !c->IsPlayer()) c->teamId = 2;
        if (!second && !c->IsPlayer()) c->teamId = 3;
    }
}

// Looked up once: the path and the name would each make a text every frame.
const std::shared_ptr<CharacterData::Move>& punch_move()
{
    static const std::shared_ptr<CharacterData::Move> punch =
        asset_cache::get<CharacterData>(String(sample_stage::fighterPath))->get_move("Punch1");
    return punch;
}

void extra_fighters_punch(GameState& state, int32_t frame)
{
    const std::shared_ptr<CharacterData::Move>& punch = punch_move();
    const auto& characters = state.get_ActiveLevelState()->characterList;
    for (int32_t i = 0; i < characters.Count(); ++i) {
        const std::shared_ptr<Character>& c = characters[i];
        if (c->IsPlayer() || (frame + i) % 8 != 0 || !c->state_is(CharacterStateKind::StandWalk)) continue;
        game::character = c;
        const std::shared_ptr<CharacterState> current = c->state;
        current->start_move(punch);
    }
    game::character = nullptr;
}

SampleStageRun& run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(punching_inputs, pair_up);
    return instance;
}

// Whether a fighter is in one of the states a hit puts it in.
bool in_hit_state(const Character& c)
{
    using K = CharacterStateKind;
    return c.state_is(K::StandHit) || c.state_is(K::CrouchHit) || c.state_is(K::AirHit) ||
           c.state_is(K::AirLightHit) || c.state_is(K::OnGround) || c.state_is(K::StandGuardHit);
}

void BM_HitExchangeFrame(benchmark::State& state)
{
    SampleStageRun& r = run();
    state.counters["inHitStates"] = share_of_fighters(r, extra_fighters_punch, in_hit_state);
    time_frames(state, r, extra_fighters_punch);
}
BENCHMARK(BM_HitExchangeFrame)->Unit(benchmark::kMicrosecond);

void BM_HitExchangeCopyAndEquality(benchmark::State& state) { time_copy_and_equality(state, run()); }
BENCHMARK(BM_HitExchangeCopyAndEquality)->Unit(benchmark::kMicrosecond);

}  // namespace
