// The sample survival configuration (tests/support/survival_data.h).
// BM_SurvivalGenerate: levels 0 to 99 of a fresh campaign (seed 4242),
// against as many generator draws (BM_SurvivalGenerateDrawsReference); goal:
// at most 25x. BM_BuffAmount: get_damage_given_multiplier_from_bonuses of a
// character without a player carrying 12 bonuses, against summing them from a
// flat array (BM_BuffAmountFlatReference); goal: at most 5x, 0 allocations a
// query. BM_BuffAmountPlayer: the bonuses held by a player, counted at each
// query.
// Latest (RelWithDebInfo, gcc 12): generation 412 us against 47.3 us for
// 6,363 draws, 8.7x (medians of 3, a load of 15 to 20 on 8 cores); a buff
// query 2.8 to 4.3 ns against 1.0 to 1.2 ns, 2.8x to 3.8x, 0 allocations
// (medians of 5, a load of 8 to 9; callgrind 31 instructions against 14); a
// player's query 168 to 191 ns, 0 allocations.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/survival/survival_level_generator.h"
#include "support/alloc_counter.h"
#include "support/survival_data.h"

#include <benchmark/benchmark.h>

#include <climits>

namespace {

constexpr int32_t generatedLevels = 100;

// Draws one generation of levels 0 to 99 makes: the reference's loop count.
int64_t draws_of_generation()
{
    const auto generated = survival::new_campaign(4242);
    survival::get_level(*generated, generatedLevels - 1);
    // Replays the seed until the generator is where the campaign's is.
    RandomGenerator replay;
    replay.init(4242);
    const RandomGenerator& reached = *generated->randomGenerator;
    const auto same = [&] {
        if (replay.inext != reached.inext || replay.inextp != reached.inextp) return false;
        for (int32_t i = 0; i < 56; ++i)
            if (replay.seedArray[i] != reached.seedArray[i]) return false;
        return true;
    };
    int64_t draws = 0;
    for (; !same(); ++draws) replay.Next();
    return draws;
}

void BM_SurvivalGenerate(benchmark::State& state)
{
    SurvivalData data;
    for (auto _ : state) {
        const auto campaign = survival::new_campaign(4242);
        survival::get_level(*campaign, generatedLevels - 1);
        benchmark::DoNotOptimize(campaign->totalRankReserve);
    }
}
BENCHMARK(BM_SurvivalGenerate);

void BM_SurvivalGenerateDrawsReference(benchmark::State& state)
{
    SurvivalData data;
    const int64_t draws = draws_of_generation();
    state.counters["draws"] = static_cast<double>(draws);
    for (auto _ : state) {
        RandomGenerator generator;
        generator.init(4242);
        int32_t sum = 0;
        for (int64_t i = 0; i < draws; ++i) sum ^= generator.Next(0, INT32_MAX);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SurvivalGenerateDrawsReference);

void BM_BuffAmount(benchmark::State& state)
{
    SurvivalData data;
    data.config->bonusArray[0]->subsequentBuffAmountArray = Array<Fix>{Fix(0x2000)};
    // A character without a player (as a player's move spawns one) carrying
    // what it was made with; bonus 1 is the thrown weapon's own.
    Character carrier;
    carrier.dynamicBonusIdList = List<int32_t>{0, 0, 0, 0, 5, 5, 5, 5, 1, 1, 0, 5};
    carrier.get_damage_given_multiplier_from_bonuses();  // the first query counts them
    const AllocationCounter allocations;
    for (auto _ : state) benchmark::DoNotOptimize(carrier.get_damage_given_multiplier_from_bonuses());
    state.counters["allocations"] = static_cast<double>(allocations.count());
}
BENCHMARK(BM_BuffAmount);

// The same twelve bonuses held by the player of a character, which counts
// them at each query (they follow its move and its life).
void BM_BuffAmountPlayer(benchmark::State& state)
{
    SurvivalData data;
    data.config->bonusArray[0]->subsequentBuffAmountArray = Array<Fix>{Fix(0x2000)};
    auto game = std::make_shared<GameState>();
    game->playerStateArray = Array<PlayerState_s>(1);
    game->playerStateArray[0].set_PlayableIndex(0);
    game->playerStateArray[0].bonusIdArray = Array<int32_t>{0, 0, 0, 0, 5, 5, 5, 5, 1, 1, 0, 5};
    game::state = game;
    Character player;
    player.playerId = 0;
    player.get_damage_given_multiplier_from_bonuses();
    const AllocationCounter allocations;
    for (auto _ : state) benchmark::DoNotOptimize(player.get_damage_given_multiplier_from_bonuses());
    state.counters["allocations"] = static_cast<double>(allocations.count());
    game::state = nullptr;
}
BENCHMARK(BM_BuffAmountPlayer);

void BM_BuffAmountFlatReference(benchmark::State& state)
{
    Fix amounts[12] = {Fix(0x4000), Fix(0x2000), Fix(0x2000), Fix(0x2000), Fix(0x4000), Fix(0x4000),
                       Fix(0x4000), Fix(0x4000), Fix(0x3333), Fix(0x3333), Fix(0x2000), Fix(0x4000)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(amounts);  // read from memory each time, as the bonuses are
        Fix total = Fix::from_int(1);
        for (const Fix amount : amounts) total += amount;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BuffAmountFlatReference);

}  // namespace
