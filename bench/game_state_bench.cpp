// The running game's records at the size of a busy level (the populated
// state of tests/support/populated_game_state.h: two levels, 34 fighters
// with trees and states, every object kind, robots, pickups):
// - reading it through the type model, next to libprotobuf's generated
//   parser for the same bytes (game_state_bench.proto, generated from the
//   record declarations by kex_record_proto_schema; goal: at most as long);
// - deep copy plus deep equality, next to memcpy plus memcmp of one block
//   the size the copy allocates (goal: at most 30 times as long; equality
//   allocates nothing);
// - state_hash, next to XXH3 over that block (goal: at most 8 times as long,
//   no allocation).
// Each reports its allocations per iteration as a counter (a block the
// record pool hands out again counts as one). Last figures, runs of this
// binary alternating with the one before the record pool, each the medians of
// 6 interleaved repetitions: copy plus equality 21.3x to 22.1x in the host's
// quiet spells (118 to 121 us against 5.3 to 5.6 us; 28.4x to 29.6x before),
// 24x to 33x when its memory is slow (37x to 43x before); 2,455 blocks per
// copy, none in equality; state_hash 3.0x to 3.1x (2.7x to 3.3x before),
// reading 0.71 to 0.76 of the generated parser (0.56 to 0.93 before: noise).
// docs/architecture.md has the details.
//
// Figures and measurements so far:
// `bench/game_state_bench.cpp` on the populated state (about 239 kB of copied records), after the record pool, the
// one-block plans with their steps asked for ahead and the kinds table (runs of `kex_bench
// --benchmark_filter='BM_(State|Block)'` alternating with the binary before them, each the medians of 6 interleaved
// repetitions; the host's memory speed changes from minute to minute while the memcpy reference barely moves, so each
// binary's ratio is taken within its own run): copy plus equality 21.3x to 22.1x in quiet spells (118 to 121 µs
// against 5.3 to 5.6 µs; the binary before, in quiet spells of the same session, 28.4x to 29.6x: 153 to 160 µs) and
// 24x to 33x when memory is slow (before: 37x to 43x), so the goal of 30x now holds with a margin in quiet spells and
// mostly under load, but today's aim of 22x only in quiet spells; callgrind (which load does not change) counts 1.04M
// instructions per copy, comparison and freeing against 1.43M before (copy 758k to 576k, freeing 365k to 116k,
// comparison 303k to 345k: the asking ahead and the plans' sections cost more instructions than they take) and 26,200
// first-level misses against 32,700 (copy 15,600 to 11,400, comparison 11,000 to 9,400); 2,455 blocks per copy as
// before, all but some 40 of them (blocks over 1,016 bytes: characters, levels; dictionaries' storage) recycled by the
// pool, none in equality; `state_hash` 3.0x to 3.1x (before 2.7x to 3.3x) and reading 0.71 to 0.76 of the generated
// parser (before 0.56 to 0.93), unchanged within the noise. What the copy waits for now is mostly memory: some 26,000
// lines a round reach the first-level cache, most of them the records themselves (the source and the copy, each about
// 4,300 lines with the heap's block headers), taken one chain of pointers at a time; the plans, descriptors and kinds
// are a few percent. Not tried yet: keeping a kind's plan in the kinds table (the copy reads each kind's descriptor
// only to reach its plan), and a layout of the copy's blocks in walk order (a pool carving its own slabs would give
// that, but could no longer give a block back to the heap). Before this work: reading it through the type model
// against libprotobuf's generated parser of a schema that `kex_record_proto_schema`
// (`bench/record_proto_schema_main.cpp`) writes from the record declarations at build time: 0.79 to 0.89 (interleaved;
// 0.77 / 0.91 ms at a load of 7; goal at most 1.0; see Records for the run); deep copy plus deep equality against
// memcpy plus memcmp of a block of the copy's size (2,455 allocations, 239.0 kB per copy; equality allocates nothing):
// 150 µs against 5.36 µs (28x) at a load of 2 to 6, where the tree before the asset-reference, word and one-block-list
// work gave 198 µs against 5.42 µs (36.5x, 2,746 allocations, 243.5 kB) in the same run of both binaries; callgrind
// counts 1.36M instructions per copy, comparison and freeing of the copy against 1.85M before (copy 0.97M to 0.72M,
// equality 0.50M to 0.29M). Earlier figures, taken on a machine kept busy by other builds, were 337 µs against 12.6 µs
// (27x) at a load of 15 and 30x to 40x at a load of 10 (the walk suffers more than the block from a shared cache;
// before the copy plans, on a quiet machine: 673 µs against 12.0 µs, 56x, 3,966 allocations; the generic walk about
// 100x); `state_hash` 40.1 µs against 14.9 µs for XXH3 over that block (2.7x; 2.8x before in the same run; 161 µs
// against 16.8 µs, 9.6x, before its compiled walk), no allocation; reading 383 / 479 µs = 0.80 (0.80 before). Figures
// are medians of CPU time over 6 to 10 interleaved repetitions of `kex_bench --benchmark_filter='BM_(State|Block)'`.
// What the copy costs now: glibc's `malloc` and `free` (one per class instance and array, one per list that fits its
// first room; 1,350 of the 2,455 blocks are the behaviour-tree instances and their child arrays) are a third of the
// instructions and about a fifth of the time (`perf`), and most of the rest is reaching the objects: callgrind's cache
// model counts about 27,000 first-level misses per iteration, against some 15,000 lines that the copy, the comparison
// and the freeing must touch anyway, the others mostly the loads of each instance's `type_info` and control block.
// What went: the asset references' property calls, counts and lock (an eighth of the instructions), the behaviour-tree
// children's counts (2,700 atomic steps per iteration), the byte runs' size tests in comparisons (padding split a
// record's fields into some 6,000 runs), the out-of-line plan and kind look-ups, and one allocation per list. Compile
// cost did not move: `meta_game_config_registration.cpp`, compiled four times from each tree, alternating, at a load
// of 8 to 9: 27.7 to 33.7 s before, 26.3 to 34.9 s after (0.81 GB both). Measured again after the merge on a nearly
// quiet machine (load 2 to 3, four runs of `BM_(State|Block)`): 28.0x, 28.4x, 29.4x and 31.0x, so the goal of 30x
// holds only without margin; run interleaved with the frame benchmarks, whose data pushes the state out of the caches
// between repetitions, it measured 45x.
#include "_VuvoViduVer/MetaGame/program_serializer.h"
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
