#pragma once
// Shared by the benchmarks that time the record model next to libprotobuf's
// generated code for the same data: the check that both sides agree on the
// data, and the bytes an iteration handles.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace record_bench {

// Whether the two sides agree; a benchmark that finds they do not is skipped
// with the difference as its reason.
inline bool sides_agree(benchmark::State& state, bool agree,
                        const char* difference = "the model's bytes differ from libprotobuf's")
{
    if (agree) return true;
    state.SkipWithError(difference);
    return false;
}

inline void count_bytes(benchmark::State& state, size_t bytesPerIteration)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytesPerIteration));
}

}  // namespace record_bench
