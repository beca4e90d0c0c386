// The fight rules' per-frame costs, with no view installed (the HUD calls are
// not theirs); each counts its allocations an iteration. BM_ComboValidate:
// cashing in a combo of 4 players against 12 tiers (tier look-up, localised
// label, 4 bonus shares through add_score), against BM_AddScore4, four plain
// add_score calls; goal: at most 4x, no allocation. BM_HitExchange: grab
// detection, grab constraints and the hit exchange over 34 fighters on one
// spot, half holding and throwing the other half every frame; goal: no
// allocation once warm (its frame is timed by the simulation frame's
// benchmark).
// Latest (medians of 3, CPU time, a load of 24): BM_ComboValidate 284 ns
// against 194 ns, 1.5x, no allocation; BM_HitExchange 7.5 us, some 15
// allocations a run (the warm-up of each repetition), none in a steady
// iteration.
#include "bench_fixture.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "platform/online/global_state.h"
#include "support/alloc_counter.h"
#include "gameplay/characters/character.h"
#include "support/cached_assets.h"
#include "support/root_content.h"
#include "support/scripted_game_mode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The record model, fresh root records with 12 combo tiers and a running
// game of four players on one empty level, current on this thread.
struct RulesWorld {
    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> global = std::make_shared<MetaGameGlobalState>();
    std::shared_ptr<GameState> state = std::make_shared<GameState>();

    RulesWorld()
    {
        program::install_serializer_delegates();
        root = std::make_unique<InstalledRootContent>();
        Array<ComboBonus_s> tiers(12);
        for (int32_t i = 0; i < tiers.Length(); ++i) {
            tiers[i].damages = 50 * i;
            tiers[i].label = String("COMBO_TIER_" + std::to_string(i));
            tiers[i].audioEvent = String("Combo");
        }
        root->gameplay->comboBonusArray = tiers;
        global->gameMode = std::make_shared<ScriptedGameMode>();
        online::set_GlobalState(global);
        state->levelStateList.Add(std::make_shared<LevelState>());
        state->playerStateArray = Array<PlayerState_s>(4);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(4);
        for (PlayerState_s& player : state->playerStateArray) player.innerPlayableIndex = 1;
        game::state = state;
    }
};

// Another fixture may have replaced the records, the session and the game
// since: they are put back before each run.
RulesWorld& rules_world()
{
    static RulesWorld& world = bench_fixture::kept<RulesWorld>();
    world.root->install();
    online::set_GlobalState(world.global);
    game::state = world.state;
    return world;
}

void BM_ComboValidate(benchmark::State& bench)
{
    GameState& state = *rules_world().state;
    uint64_t allocations = 0;
    for (auto _ : bench) {
        for (int32_t id = 0; id < 4; ++id) state.playerStateArray[id].comboDamages = Fix::from_int(140 + 10 * id);
        state.comboHitCount = 20;
        const AllocationCounter counter;
        state.combo_validate();
        allocations += counter.count();
    }
    bench.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComboValidate);

void BM_AddScore4(benchmark::State& bench)
{
    GameState& state = *rules_world().state;
    uint64_t allocations = 0;
    for (auto _ : bench) {
        const AllocationCounter counter;
        for (int32_t id = 0; id < 4; ++id) state.add_score(id, 250, ScoreIncreaseReasonEnum::comboBonus);
        allocations += counter.count();
    }
    bench.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AddScore4);

void BM_HitExchange(benchmark::State& bench)
{
    rules_world();
    // A brawl: 34 fighters on one spot, each in a move with two hits, one in
    // two holding the next.
    static const std::shared_ptr<GameState> brawl = [] {
        auto definition = std::make_shared<CharacterData>();
        auto move = std::make_shared<CharacterData::Move>();
        move->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{std::make_shared<CharacterData::Hit>(),
                                                                    std::make_shared<CharacterData::Hit>()};
        definition->moveArray = Array<std::shared_ptr<CharacterData::Move>>{move};
        test_support::put_asset("characters/brawler", definition);
        auto game = std::make_shared<GameState>();
        game->levelStateList.Add(std::make_shared<LevelState>());
        game::state = game;
        LevelState& level = *game->get_ActiveLevelState();
        for (int32_t i = 0; i < 34; ++i) {
            const auto fighter = level.spawn_npc(AssetRef_s<CharacterData>(String("characters/brawler")),
                                                 FixVec3(Fix(i * 0x1000), Fix(), Fix()), -1, -1, String(), 0,
                                                 i % 2, Fix::from_int(-1));
            fighter->currentMoveId = 0;
            fighter->_throwHitId = 1;
            if (i % 2 == 1) {
                fighter->state = std::make_shared<StandHit>();
                level.characterList[i - 1]->grabbedCharacterUidList.Add(fighter->uid);
            }
        }
        return game;
    }();
    game::state = brawl;
    LevelState& level = *brawl->get_ActiveLevelState();
    level.characters_detect_grabs();  // warm: the scratch lists take their room
    level.characters_update_hits();
    uint64_t allocations = 0;
    for (auto _ : bench) {
        // What the throws hit is cleared as a new move would: the lists keep their room.
        for (const std::shared_ptr<Character>& fighter : level.characterList) fighter->hitObjectUidList.Clear();
        const AllocationCounter counter;
        level.characters_detect_grabs();
        level.characters_move_according_to_grab_constraints();
        level.characters_update_hits();
        allocations += counter.count();
    }
    bench.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    bench.counters["characters"] = static_cast<double>(level.characterList.Count());
    game::state = rules_world().state;
}
BENCHMARK(BM_HitExchange);

}  // namespace
