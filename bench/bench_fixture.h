// Fixtures a benchmark builds once per process (a stage reached, a folder
// written) and keeps for all its runs. They are torn down by the benchmark
// program's entry point as soon as the benchmarks are done, while the main
// thread's per-thread slots (the game state, the current character) still
// live: at exit those slots are destroyed first, and a fixture letting go of
// its game afterwards would release the game a second time.
// Benchmarks run in any order (--benchmark_enable_random_interleaving), and
// a fixture built or torn down later replaces the process-wide state an
// earlier one installed (the asset cache's records and folder, the game
// state, the meta-game state): whoever hands out a kept fixture makes its
// state current again first.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace bench_fixture {

void keep(std::function<void()> release);

// Tears the kept fixtures down, the last built first.
void release_all();

// `static T& run = bench_fixture::kept<T>(args...);` builds the fixture at
// its first use and hands it to the entry point's tear-down.
template <class T, class... Args>
T& kept(Args&&... args)
{
    T* made = new T(std::forward<Args>(args)...);
    keep([made] { delete made; });
    return *made;
}

}  // namespace bench_fixture
