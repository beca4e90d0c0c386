// Survival generation and buff sums on the sample survival configuration
// (tests/support/survival_data.h):
// - BM_SurvivalGenerate: levels 0 to 99 of a fresh campaign (seed 4242) per
//   iteration; BM_SurvivalGenerateDrawsReference: a loop making as many
//   generator draws as that generation made (counted once, up front). Goal:
//   generation at most 25 times the reference;
// - BM_BuffAmount: get_damage_given_multiplier_from_bonuses of an object
//   carrying 12 bonuses (three kinds, copies, subsequent amounts);
//   BM_BuffAmountFlatReference: summing the same amounts from a flat array.
//   Goal: at most 5 times the reference, 0 allocations per query (reported).
// Figures (medians of 3 repetitions, RelWithDebInfo, gcc 12, a machine at a
// load of about 18 on 8 cores): generating levels 0 to 99 takes 304 us (3 us
// a level) against 28.8 us for its 6,363 draws alone: 10.5 times, within
// the goal of 25. A buff multiplier query took 367 ns (660 ns at a load of
// about 16) with six buff sums over the object's twelve bonus copies, each
// clearing and filling the thread's count table; counted once for all six
// sums it takes 250 to 300 ns at that load, 0 allocations. The flat sum
// takes about 1 ns, so that goal (5 times) is still far from met: the count
// table (a dictionary by bonus id, which the character's own additions fill
// too) costs most of the rest. Callgrind instructions per level are still
// to be counted.
#include "gameplay/physical_object_base.h"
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
    PhysicalObjectBase object;
    object.dynamicBonusIdList = List<int32_t>{0, 0, 0, 0, 5, 5, 5, 5, 1, 1, 0, 5};
    object.get_damage_given_multiplier_from_bonuses();  // grows the thread's count table
    const AllocationCounter allocations;
    for (auto _ : state) benchmark::DoNotOptimize(object.get_damage_given_multiplier_from_bonuses());
    state.counters["allocations"] = static_cast<double>(allocations.count());
}
BENCHMARK(BM_BuffAmount);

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
