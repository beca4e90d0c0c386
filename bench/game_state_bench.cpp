// A busy level's game records (tests/support/populated_game_state.h, about
// 239 kB; see docs/architecture.md): reading through the type model against
// libprotobuf's generated parser of the same bytes (game_state_bench.proto,
// from kex_record_proto_schema), goal at most as long; deep copy plus deep
// equality against memcpy plus memcmp of a block the copy's size, goal 30x,
// equality allocating nothing; state_hash against XXH3 over that block, goal
// 8x, 0 allocations. Each counts its allocations an iteration (a pooled block
// as one).
// Latest (medians of 6 interleaved repetitions of
// --benchmark_filter='BM_(State|Block)'): copy plus equality 21.3x to 22.1x
// when the host is quiet (118 to 121 us against 5.3 to 5.6 us), 24x to 33x
// when its memory is slow, 28x to 31x at a load of 2 to 3; 2,455 blocks a
// copy, none in equality; state_hash 3.0x to 3.1x; reading 0.71 to 0.76 of
// the parser's time.
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "game_state_bench.pb.h"
#include "gameplay/game_state.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/alloc_counter.h"
#include "support/populated_game_state.h"

#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

struct Data {
    std::shared_ptr<GameState> state;
    std::shared_ptr<GameState> copy;
    size_t copyBytes = 0;  // what one deep copy allocates
    uint64_t copyAllocations = 0;
    std::string bytes;     // the state as written
    bool agree = false;    // both parsers find the same levels, characters and objects
};

Object read_model(const std::string& bytes)
{
    return StandaloneTypeModel::deserialize(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), Object(),
        type_of<GameState>());
}

const Data& data()
{
    static const Data instance = [] {
        keep_heap_steady();
        program::install_serializer_delegates();
        Data d;
        d.state = populated_game_state();
        reflection::deep_clone(d.state);  // the walk's per-type decisions are made once, on first use
        const AllocationCounter counter;
        d.copy = reflection::deep_clone(d.state);
        d.copyBytes = counter.bytes();
        d.copyAllocations = counter.count();
        StandaloneTypeModel::serialize(d.bytes, box(d.state));
        const auto read = unbox<std::shared_ptr<GameState>>(read_model(d.bytes));
        kex_game_state_bench::GameState message;
        d.agree = message.ParseFromString(d.bytes) && message.ByteSizeLong() == d.bytes.size() &&
                  message.m_levelstatelist_size() == 2 && read->levelStateList.Count() == 2 &&
                  message.m_levelstatelist(1).m_characterlist_size() == read->get_ActiveLevelState()->characterList.Count() &&
                  message.m_levelstatelist(1).m_physicalobjectlist_size() ==
                      read->get_ActiveLevelState()->physicalObjectList.Count() &&
                  reflection::deep_equals(box(read), box(d.state), false);
        return d;
    }();
    return instance;
}

void BM_StateReadModel(benchmark::State& state)
{
    const Data& d = data();
    if (!record_bench::sides_agree(state, d.agree, "the two parsers read different states")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read_model(d.bytes));
    record_bench::count_bytes(state, d.bytes.size());
}
BENCHMARK(BM_StateReadModel)->Unit(benchmark::kMicrosecond);

void BM_StateReadGenerated(benchmark::State& state)
{
    const Data& d = data();
    if (!record_bench::sides_agree(state, d.agree, "the two parsers read different states")) return;
    for (auto _ : state) {
        kex_game_state_bench::GameState message;
        benchmark::DoNotOptimize(message.ParseFromString(d.bytes));
    }
    record_bench::count_bytes(state, d.bytes.size());
}
BENCHMARK(BM_StateReadGenerated)->Unit(benchmark::kMicrosecond);

void BM_StateCopyAndEquality(benchmark::State& state)
{
    const Data& d = data();
    uint64_t equalityAllocations = 0;
    for (auto _ : state) {
        const auto copy = reflection::deep_clone(d.state);
        const AllocationCounter counter;
        benchmark::DoNotOptimize(reflection::deep_equals(box(copy), box(d.state), false));
        equalityAllocations += counter.count();
    }
    state.counters["copy_bytes"] = static_cast<double>(d.copyBytes);
    state.counters["copy_allocations"] = static_cast<double>(d.copyAllocations);
    state.counters["equality_allocations"] =
        benchmark::Counter(static_cast<double>(equalityAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StateCopyAndEquality)->Unit(benchmark::kMicrosecond);

void BM_BlockCopyAndCompare(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned char> source(d.copyBytes, 7), target(d.copyBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(std::memcmp(target.data(), source.data(), source.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockCopyAndCompare)->Unit(benchmark::kMicrosecond);

void BM_StateHash(benchmark::State& state)
{
    const Data& d = data();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const AllocationCounter counter;
        benchmark::DoNotOptimize(state_hash(*d.state));
        allocations += counter.count();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

void BM_BlockHash(benchmark::State& state)
{
    const Data& d = data();
    std::vector<unsigned char> block(d.copyBytes, 7);
    for (auto _ : state) benchmark::DoNotOptimize(XXH3_64bits(block.data(), block.size()));
}
BENCHMARK(BM_BlockHash)->Unit(benchmark::kMicrosecond);

}  // namespace
