// Fighters grabbing on the sample stage (four players, thirty extra fighters)
// in 17 pairs on their own lanes, one of each pair on another team.
// BM_GrabbingFrame: one quiet advance_one_frame, the grab pass testing every
// fighter against every other; the players punch the body they hold every 30
// frames and throw it every 120, carrying the survival bonuses summed at each
// hit; free extra fighters grab again on their eighth frame; back to the
// snapshot every 600 frames outside the timing; counters: allocations a
// frame, the share held. Reference (BM_GrabbingCopyAndEquality): a deep copy
// plus deep equality of the running state. Goal: at most 2x.
// Latest (medians of 5, RelWithDebInfo, a load of 9 to 12): 52.8 us with 0.12
// allocations a frame against 39.5 us, 1.34x; callgrind 327,800 instructions
// a frame, 9,640 a fighter.
#include "bench_fixture.h"
#include "data_folder/sample_stage.h"
#include "data_folder/survival_sample.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "schema/global_assets_data.h"
#include "sample_stage_run.h"

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
constexpr uint8_t stickRight = 128;

sample_stage::FrameInputs grabbing_inputs(int32_t frame)
{
    sample_stage::FrameInputs inputs{};
    for (auto& player : inputs) {
        if (frame % 30 == 10) player.set(Inputs::attackXBit);
        if (frame % 120 == 100) player.set(Inputs::attackYBit);
        if (frame % 120 > 110) {
            player.encodedStickAngle = stickRight;
            player.set(Inputs::stickPushedBit);
            player.set(Inputs::stickButtBit);
        }
    }
    return inputs;
}

// The sample survival configuration in the cache, and its bonuses that are
// not the weapons' on every player: each hit they deal sums them.
void give_players_bonuses(SampleStageGame& game)
{
    game.add_assets(survival_sample::assets());
    for (PlayerState_s& player : game.state->playerStateArray) player.bonusIdArray = Array<int32_t>{0, 1, 2, 3, 5};
    // The poison's feedbacks are the view's: the stage's data has none.
    game.root->globals->toxicCharacter = AssetRef_s<FeedbackData>();
    game.root->globals->buffGetToxic = Array<AssetRef_s<FeedbackData>>::empty();
}

void place_pairs(SampleStageGame& game)
{
    give_players_bonuses(game);
    const auto& characters = game.state->get_ActiveLevelState()->characterList;
    for (int32_t i = 0; i < characters.Count(); ++i) {
        const std::shared_ptr<Character>& c = characters[i];
        const int32_t pair = i / 2;
        const bool second = i % 2 == 1;
        const FixVec2 point(Fix::from_int(4) + Fix::from_int(4) * (pair % 9) + (second ? Fix(75366) : Fix()),
                            Fix::from_int(1) + Fix(0x4ccd) * (pair / 9) + Fix(0x2000) * (pair % 3));
        c->init_position(game::level_position_to_world_position(point, Fix()));
        c->change_direction(second ? Fix::from_int(-1) : Fix::One);
        if (!c->IsPlayer()) c->teamId = second ? 2 : 3;
    }
}

// Looked up once: the path and the name would each make a text every frame.
const std::shared_ptr<CharacterData::Move>& front_grab_move()
{
    static const std::shared_ptr<CharacterData::Move> front =
        asset_cache::get<CharacterData>(String(sample_stage::fighterPath))->get_move("GrabFront");
    return front;
}

// The first of pair `pair` grabs the second when both stand free.
void grab_partner(const List<std::shared_ptr<Character>>& characters, int32_t pair)
{
    const std::shared_ptr<Character>& grabber = characters[2 * pair];
    const std::shared_ptr<Character>& target = characters[2 * pair + 1];
    if (!grabber->state_is(CharacterStateKind::StandWalk) || !target->state_is(CharacterStateKind::StandWalk)) return;
    game::character = grabber;
    grabber->do_grab(*target, front_grab_move(), false, true, false, true, true);
    game::character = nullptr;
}

void grab_all(SampleStageGame& game)
{
    const auto& characters = game.state->get_ActiveLevelState()->characterList;
    for (int32_t pair = 0; pair < characters.Count() / 2; ++pair) grab_partner(characters, pair);
}

void extra_fighters_grab(GameState& state, int32_t frame)
{
    const auto& characters = state.get_ActiveLevelState()->characterList;
    for (int32_t pair = 2; pair < characters.Count() / 2; ++pair)
        if ((frame + pair) % 8 == 0) grab_partner(characters, pair);
}

SampleStageRun& run()
{
    static SampleStageRun& instance = bench_fixture::kept<SampleStageRun>(grabbing_inputs, place_pairs, grab_all);
    return instance;
}

// Whether a fighter is held.
bool held(const Character& c) { return c.GrabSource() != nullptr; }

void BM_GrabbingFrame(benchmark::State& state)
{
    SampleStageRun& r = run();
    state.counters["held"] = share_of_fighters(r, extra_fighters_grab, held);
    time_frames(state, r, extra_fighters_grab);
}
BENCHMARK(BM_GrabbingFrame)->Unit(benchmark::kMicrosecond);

void BM_GrabbingCopyAndEquality(benchmark::State& state) { time_copy_and_equality(state, run()); }
BENCHMARK(BM_GrabbingCopyAndEquality)->Unit(benchmark::kMicrosecond);

}  // namespace
