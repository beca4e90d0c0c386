// The steady input and session work of one logic tick (InputTickScene):
// polling four pads and the keyboard, four players' records, twenty slot
// views and the comparison of two equal meta-game states, per tick.

#include "support/input_tick_scene.h"

#include <benchmark/benchmark.h>

static void BM_InputTick(benchmark::State& state)
{
    InputTickScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.tick());
}
BENCHMARK(BM_InputTick);
