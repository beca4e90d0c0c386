// Writing and reading about 1 MB of records through the type model's
// generated pairs (StandaloneTypeModel), against libprotobuf's generated
// parser and serializer for the same message (bench/proto_wire_bench.proto,
// the same field numbers). The model's bytes must be the ones libprotobuf
// writes again after parsing them, or the benchmarks report an error. Goal:
// each at most as long as libprotobuf's.
// Latest (three runs, --benchmark_enable_random_interleaving=true
// --benchmark_repetitions=8, a load of 1, medians of CPU time; only ratios of
// one run compare): writing against serializing 1.03 to 1.08
// (2.40 / 2.34 ms), unmet; reading against parsing 0.94 to 0.98
// (9.73 / 9.90 ms); BM_StateReadModel against BM_StateReadGenerated 0.78 to
// 0.81; at a load of 5 to 12, reading 0.79 to 1.05.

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
