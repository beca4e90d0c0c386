// Reading level scripting commands through the type model (StandaloneTypeModel)
// next to libprotobuf's generated parser for the same bytes
// (bench/command_proto_bench.proto: the command record as a oneof of the 113
// kind numbers): a `multiple` of 10,000 populated chr_spawn_projectile
// commands (the largest kind), and one of 10,000 populated commands over
// every kind in turn. The model's bytes must be the ones libprotobuf writes
// again after parsing them; the benchmarks report an error instead of a time
// when they are not.

#include "command_proto_bench.pb.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/commands/command_kinds.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int32_t CommandCount = 10000;

struct Commands {
    std::string bytes;
    bool agree = false;
};

// A `multiple` holding CommandCount commands, the i-th of kind kinds[i % size].
Commands make_commands(const std::vector<const Type*>& kinds)
{
    keep_heap_steady();
    register_persistence_record_types();
        register_schema_record_types();
    register_persistence_proto_types();
        register_schema_proto_types();
    auto multiple = std::make_shared<FunctionData::multiple>();
    multiple->functionArray = Array<std::shared_ptr<FunctionData>>(CommandCount);
    for (int32_t i = 0; i < CommandCount; ++i)
        multiple->functionArray[i] =
            unbox<std::shared_ptr<FunctionData>>(populated_record(kinds[static_cast<size_t>(i) % kinds.size()], 1));
    Commands commands;
    StandaloneTypeModel::serialize(commands.bytes, box(std::shared_ptr<FunctionData>(multiple)));
    kex_command_bench::FunctionData generated;
    commands.agree = generated.ParseFromString(commands.bytes) && generated.SerializeAsString() == commands.bytes;
    return commands;
}

const Commands& projectiles()
{
    static const Commands instance = make_commands({type_of<FunctionData::chr_spawn_projectile>()});
    return instance;
}

const Commands& all_kinds()
{
    static const Commands instance = [] {
        register_persistence_record_types();
        register_schema_record_types();
        std::vector<const Type*> kinds;
        for (const auto& kind : reflection::get_instantiable_derived_class_array(type_of<FunctionData>()))
            kinds.push_back(kind.type);
        return make_commands(kinds);
    }();
    return instance;
}

void BM_CommandModelRead(benchmark::State& state, const Commands& (*commands)())
{
    if (!record_bench::sides_agree(state, commands().agree)) return;
    const std::span<const uint8_t> bytes = proto_span(commands().bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(bytes, Object(), type_of<FunctionData>()));
    record_bench::count_bytes(state, bytes.size());
}
BENCHMARK_CAPTURE(BM_CommandModelRead, projectiles, projectiles);
BENCHMARK_CAPTURE(BM_CommandModelRead, all_kinds, all_kinds);

void BM_CommandLibprotobufParse(benchmark::State& state, const Commands& (*commands)())
{
    if (!record_bench::sides_agree(state, commands().agree)) return;
    for (auto _ : state) {
        kex_command_bench::FunctionData message;
        benchmark::DoNotOptimize(message.ParseFromString(commands().bytes));
    }
    record_bench::count_bytes(state, commands().bytes.size());
}
BENCHMARK_CAPTURE(BM_CommandLibprotobufParse, projectiles, projectiles);
BENCHMARK_CAPTURE(BM_CommandLibprotobufParse, all_kinds, all_kinds);

}  // namespace
