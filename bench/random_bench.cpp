// Cost of the generator's draws: one iteration is 10^6 draws, the number the
// simulation and the presentation effects make over many frames.

#include "core/random_generator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int DRAWS = 1000000;

template <class Draw>
void run(benchmark::State& state, Draw draw)
{
    RandomGenerator generator;
    generator.init(12345);
    for (auto _ : state) {
        for (int i = 0; i < DRAWS; ++i) benchmark::DoNotOptimize(draw(generator));
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

void BM_RandomInternalSample(benchmark::State& state) { run(state, [](RandomGenerator& g) { return g.InternalSample(); }); }
void BM_RandomNextRange(benchmark::State& state) { run(state, [](RandomGenerator& g) { return g.Next(0, 100); }); }
void BM_RandomGetFix(benchmark::State& state) { run(state, [](RandomGenerator& g) { return g.get_fix(0, 10); }); }

} // namespace

BENCHMARK(BM_RandomInternalSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomNextRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomGetFix)->Unit(benchmark::kMillisecond);
