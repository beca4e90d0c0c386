// The benchmark program's entry point: Google Benchmark's own, with the kept
// fixtures torn down before the process exits (bench/bench_fixture.h).
#include "bench_fixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_fixture {
namespace {

std::vector<std::function<void()>>& releases()
{
    static std::vector<std::function<void()>> kept;
    return kept;
}

}  // namespace

void keep(std::function<void()> release) { releases().push_back(std::move(release)); }

void release_all()
{
    std::vector<std::function<void()>>& kept = releases();
    while (!kept.empty()) {
        const std::function<void()> release = std::move(kept.back());
        kept.pop_back();
        release();
    }
}

}  // namespace bench_fixture

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    bench_fixture::release_all();
    benchmark::Shutdown();
    return 0;
}
