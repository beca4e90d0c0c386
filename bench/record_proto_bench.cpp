// Writing and reading about 1 MB of records through the generated pairs of the
// type model (StandaloneTypeModel), next to libprotobuf's generated parser and
// serializer for the same message (bench/proto_wire_bench.proto, whose fields
// the records below declare with the same numbers). The model's bytes must be
// the ones libprotobuf writes again after parsing them; the benchmarks report
// an error instead of a time when they are not.
//
// Figures and measurements so far:
// Run time, in one `kex_bench --benchmark_filter='BM_Record(Model|Libprotobuf)|BM_StateRead'
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=8` run (medians of CPU time; the machine is
// shared, so only ratios taken in one run compare):
//
// | | before the compiled members (load 2) | before the word-at-a-time varints (four runs at loads 7 to 12) | now
// (three runs at a load of 1) |
// |---|---|---|---|
// | `BM_RecordModelWrite` / `BM_RecordLibprotobufSerialize` | 1.69 / 1.49 ms = 1.13 | 0.85 to 1.04 (1.54 / 1.82 ms,
// 1.63 / 1.65 ms, 1.65 / 1.59 ms, 1.54 / 1.55 ms) | 1.03 to 1.08 (2.40 / 2.34 ms, 2.55 / 2.37 ms, 2.48 / 2.38 ms) |
// | `BM_RecordModelRead` / `BM_RecordLibprotobufParse` | 5.77 / 4.90 ms = 1.18 | 1.02 to 1.09 (5.99 / 5.49 ms, 6.53 /
// 6.05 ms, 5.76 / 5.63 ms, 6.09 / 5.73 ms) | 0.94 to 0.98 (9.73 / 9.90 ms, 9.38 / 10.03 ms, 9.83 / 10.02 ms) |
// | `BM_StateReadModel` / `BM_StateReadGenerated` | 754 / 843 µs = 0.89 | 0.76 to 0.84 (718 / 884 µs, 727 / 955 µs,
// 760 / 905 µs, 769 / 977 µs) | 0.78 to 0.81 (1244 / 1590 µs, 1209 / 1492 µs, 1252 / 1575 µs) |
//
// (The recursive pairs before the member tables: read 1.17–1.26, write 1.07–1.21.) What brought them there: small
// records write and read their members as code (see above; write 1.13 to 1.00, read 1.18 to 1.12 in one step), varints
// of two bytes or more decoded by libprotobuf's parser decoder instead of the coded stream's (read 1.12 to 1.09 at
// load 12; since replaced), and the field header read inline in the compiled readers. Then varints of two bytes or
// more read and written a word at a time by code of our own (see Protobuf wire layer) and lists made from their
// gathered run in one piece (`List::from_range`, one allocation for the elements): instructions per read of the
// benchmark's message 48.0M to 42.9M against libprotobuf's 40.8M, per write 13.0M to 12.7M (callgrind, which load does
// not change); the writer's two steps took 6% off the write time in alternating runs of the binaries before and after
// (2.53–2.59 ms to 2.40–2.42 ms at one load). Compile cost did not move: `meta_game_config_registration.cpp`, compiled
// back to back from the tree before and after, 39.7 s and 38.5 s at a load of 4.5, 36.9 s and 36.5 s at a load of 3
// (0.81 GB both). Three older paths keep writing near libprotobuf's generated code: a small value record (at most four
// plain fields of numbers, enumerations or such records, declared in field-number order, whose body always fits a
// one-byte length: `Fix`, the vectors, colours) is written field by field from its declaration, without an entry among
// the writer's open levels (`proto_pairs::is_small_value_record`, `ProtoWriter::open_short_sub_message`), and is read
// inline where it is a member; a repeated number field encodes its header once and makes room once per stretch of
// values (`ProtoWriter::write_unpacked`); and the buffer goes into a string target in one piece, long prefixes written
// in place. The machine's absolute times are slower than in the earlier runs (libprotobuf's own parse 5.5 ms then, 10
// ms now, idle), so only the ratios compare. Reading is at or below libprotobuf in the idle runs and 0.79 to 1.05
// under a load of 5 to 12; writing is not there yet (1.03 to 1.17 in this session's runs, whatever the load). What is
// left is mostly the allocator: about half of either reader's time is glibc's `malloc`/`free` (as many blocks on both
// sides: a `shared_ptr` per record, list and text against libprotobuf's messages, strings and repeated fields), a
// fifth `malloc_consolidate` when the top list's large array is freed after its elements; on writing, the copy of the
// buffer into the string (libprotobuf sizes its messages first and writes in place). The GUI, command, level and
// fighter benchmarks read at 0.77–1.05 of libprotobuf.

#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/proto_registration.h"
#include "persistence/standalone_type_model.h"
#include "proto_wire_bench.pb.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/proto_bytes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include "persistence/type_definition.h"

namespace {

class BenchItemRecord {
public:
    int32_t count = 0;
    Fix scale;
    String name;
    List<int32_t> values;
    bool on = false;
    float ratio = 0;
    int64_t big = 0;
    uint32_t flags = 0;
    List<std::shared_ptr<BenchItemRecord>> children;
};

class BenchRootRecord {
public:
    List<std::shared_ptr<BenchItemRecord>> items;
};

}  // namespace

KEX_CLASS(BenchItemRecord,
    KEX_FIELD(1, count),
    KEX_FIELD(3, scale),
    KEX_FIELD(4, name),
    KEX_FIELD(5, values),
    KEX_FIELD(6, on),
    KEX_FIELD(10, ratio),
    KEX_FIELD(12, big),
    KEX_FIELD(14, flags),
    KEX_FIELD(15, children))
KEX_CLASS(BenchRootRecord,
    KEX_FIELD(1, items))

namespace {

std::shared_ptr<BenchItemRecord> make_item(uint32_t& seed, int depth)
{
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto item = std::make_shared<BenchItemRecord>();
    item->count = static_cast<int32_t>(next()) >> (next() % 31);
    item->scale = Fix(static_cast<int32_t>(next()));
    item->name = "item-" + std::to_string(next() % 100000) + "-name";
    item->values = List<int32_t>::make();
    for (uint32_t i = next() % 8; i > 0; --i) item->values.Add(static_cast<int32_t>(next()) >> (next() % 31));
    item->on = next() % 2;
    item->ratio = static_cast<float>(next() % 1000) / 7.0f;
    item->big = static_cast<int64_t>((static_cast<uint64_t>(next()) << 32) | next()) >> (next() % 63);
    item->flags = next() >> (next() % 32);
    if (depth < 2) {
        item->children = List<std::shared_ptr<BenchItemRecord>>::make();
        for (uint32_t i = next() % 3; i > 0; --i) item->children.Add(make_item(seed, depth + 1));
    }
    return item;
}

struct Data {
    Object root;
    std::string bytes;
    bool agree = false;
};

const Data& data()
{
    static const Data instance = [] {
        keep_heap_steady();
        register_proto_types<BenchRootRecord>();
        Data d;
        uint32_t seed = 54321;
        auto root = std::make_shared<BenchRootRecord>();
        root->items = List<std::shared_ptr<BenchItemRecord>>::make();
        while (d.bytes.size() < 1000000) {
            for (int i = 0; i < 100; ++i) root->items.Add(make_item(seed, 0));
            d.bytes.clear();
            StandaloneTypeModel::serialize(d.bytes, box(root));
        }
        d.root = box(root);
        kex_bench::BenchRoot generated;
        d.agree = generated.ParseFromString(d.bytes) && generated.SerializeAsString() == d.bytes;
        return d;
    }();
    return instance;
}

void BM_RecordModelWrite(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        StandaloneTypeModel::serialize(bytes, data().root);
        benchmark::DoNotOptimize(bytes.data());
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_RecordModelWrite);

void BM_RecordModelRead(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    const Type* type = data().root.type();
    for (auto _ : state) benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(proto_span(data().bytes), Object(), type));
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_RecordModelRead);

void BM_RecordLibprotobufParse(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    for (auto _ : state) {
        kex_bench::BenchRoot message;
        benchmark::DoNotOptimize(message.ParseFromString(data().bytes));
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_RecordLibprotobufParse);

void BM_RecordLibprotobufSerialize(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    kex_bench::BenchRoot message;
    message.ParseFromString(data().bytes);
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        message.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_RecordLibprotobufSerialize);

}  // namespace

KEX_DEFINE_TYPES(BenchItemRecord, BenchRootRecord)
