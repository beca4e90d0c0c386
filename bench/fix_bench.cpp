// Per-call cost of the Fix operations that run for every object on every
// simulation step.

#include "core/fix.h"

#include <benchmark/benchmark.h>

namespace {

// Operands that change every call, so nothing folds to a constant.
Fix next_operand(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return Fix(static_cast<int32_t>(state >> 8));
}

template <class Operation>
void run(benchmark::State& state, Operation operation)
{
    uint32_t seed = 12345;
    for (auto _ : state) {
        const Fix a = next_operand(seed), b = next_operand(seed);
        benchmark::DoNotOptimize(operation(a, b));
    }
}

void BM_FixMultiply(benchmark::State& state) { run(state, [](Fix a, Fix b) { return a * b; }); }
void BM_FixDivide(benchmark::State& state) { run(state, [](Fix a, Fix b) { return a / Fix(b.raw | Fix::FRACTION_RANGE); }); }
void BM_FixSqrt(benchmark::State& state) { run(state, [](Fix a, Fix) { return Fix::Sqrt(Fix(a.raw & INT32_MAX)); }); }
void BM_FixSin(benchmark::State& state) { run(state, [](Fix a, Fix) { return Fix::sin_degrees(a); }); }
void BM_FixAtan2(benchmark::State& state) { run(state, [](Fix a, Fix b) { return Fix::Atan2(a >> 4, b >> 4); }); }

} // namespace

BENCHMARK(BM_FixMultiply);
BENCHMARK(BM_FixDivide);
BENCHMARK(BM_FixSqrt);
BENCHMARK(BM_FixSin);
BENCHMARK(BM_FixAtan2);
