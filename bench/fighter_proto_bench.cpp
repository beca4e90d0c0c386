// Reading a fighter definition (120 moves of three hits and four links, body
// hits, stances, phases, events and a 40-node inline behaviour tree) and a
// 500-node behaviour tree through the type model, next to libprotobuf's
// generated parser for the equivalent proto2 messages
// (bench/fighter_proto_bench.proto). libprotobuf must write the model's bytes
// again after parsing them; the benchmarks report an error instead of a time
// when it does not. Goal: the reading at most as long as libprotobuf's.
// Latest (a busy machine): about 1.05 for the fighter and 1.0 for the tree;
// the time goes to the generic member walk.

#include "fighter_proto_bench.pb.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/standalone_type_model.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"
#include "schema/character_data.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/proto_bytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using Node = std::shared_ptr<BtNodeData>;

// A deterministic number source for the record's values.
struct Numbers {
    uint32_t seed = 2024;
    int32_t next(int32_t bound) { return static_cast<int32_t>((seed = seed * 1664525u + 1013904223u) >> 8) % bound; }
};

std::shared_ptr<CharacterData::Hit> hit(Numbers& n, bool withBodyHit)
{
    auto h = std::make_shared<CharacterData::Hit>();
    h->damages = Fix::from_int(n.next(40));
    h->horizontalForce = Fix(n.next(1 << 20) - (1 << 19));
    h->hitStun = n.next(60);
    h->animation = static_cast<CharacterData::HitAnimationEnum>(n.next(5));
    h->overrideSoundEvent = "hit_" + std::to_string(n.next(100));
    if (withBodyHit) h->bodyHit = hit(n, false);
    return h;
}

// A subtree of at most `left` nodes (counted down): composites of up to four
// children over leaves, at most five levels deep (libprotobuf's parser stops
// at 100 nested messages, two per tree level).
Node tree(Numbers& n, int32_t& left, int32_t depth = 0)
{
    --left;
    if (left <= 0 || depth == 4 || n.next(3) == 0) {
        auto leaf = std::make_shared<BtSmallMove>();
        leaf->duration = n.next(120);
        leaf->direction = static_cast<BtSmallMove::MoveDirEnum>(n.next(9));
        leaf->name = "leaf";
        return leaf;
    }
    auto composite = std::make_shared<BtRandomSelector>();
    composite->weight = Fix(n.next(1 << 17));
    std::vector<Node> children;
    for (int32_t i = 1 + n.next(4); i > 0 && left > 0; --i) children.push_back(tree(n, left, depth + 1));
    composite->set_ChildArray(Array<Node>::from(children));
    return composite;
}

// A tree of exactly `nodes` nodes under a sequence.
Node tree_of(int32_t nodes, Numbers& n)
{
    auto root = std::make_shared<BtSequence>();
    std::vector<Node> children;
    for (int32_t left = nodes - 1; left > 0;) children.push_back(tree(n, left));
    root->set_ChildArray(Array<Node>::from(children));
    return root;
}

std::shared_ptr<CharacterData> fighter()
{
    Numbers n;
    auto f = std::make_shared<CharacterData>();
    f->displayName = "CHR_BENCH";
    f->stanceArray = Array<CharacterData::Stance_s>(4);
    f->phaseArray = Array<CharacterData::Phase_s>(3);
    f->eventArray = Array<std::shared_ptr<CharacterData::Event>>(5);
    for (auto& event : f->eventArray) event = std::make_shared<CharacterData::Event>();
    f->moveArray = Array<std::shared_ptr<CharacterData::Move>>(120);
    for (auto& move : f->moveArray) {
        move = std::make_shared<CharacterData::Move>();
        move->set_Name("move_" + std::to_string(n.next(1000)));
        move->startCondition = static_cast<MoveConditionEnum>(n.next(32));
        move->hitArray = Array<std::shared_ptr<CharacterData::Hit>>(3);
        for (auto& h : move->hitArray) h = hit(n, n.next(2) == 0);
        move->linkArray = Array<std::shared_ptr<CharacterData::Link>>(4);
        for (auto& link : move->linkArray) {
            link = std::make_shared<CharacterData::Link>();
            link->set_Name("move_" + std::to_string(n.next(1000)));
            link->firstFrame = Fix::from_int(n.next(20));
        }
    }
    f->btRootRef.asset = tree_of(40, n);
    return f;
}

struct Data {
    std::string fighterBytes;
    std::string treeBytes;
    bool agree = false;
};

const Data& data()
{
    static const Data instance = [] {
        keep_heap_steady();
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        Data d;
        StandaloneTypeModel::serialize(d.fighterBytes, box(fighter()));
        Numbers n;
        StandaloneTypeModel::serialize(d.treeBytes, box(tree_of(500, n)));
        kex_bench_fighter::CharacterData fighterMessage;
        kex_bench_fighter::BtNodeData treeMessage;
        d.agree = fighterMessage.ParseFromString(d.fighterBytes) && fighterMessage.SerializeAsString() == d.fighterBytes &&
                  treeMessage.ParseFromString(d.treeBytes) && treeMessage.SerializeAsString() == d.treeBytes;
        return d;
    }();
    return instance;
}

template <class T>
void model_read(benchmark::State& state, const std::string& bytes)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    for (auto _ : state) benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type_of<T>()));
    record_bench::count_bytes(state, bytes.size());
}

template <class M>
void libprotobuf_parse(benchmark::State& state, const std::string& bytes)
{
    if (!record_bench::sides_agree(state, data().agree)) return;
    for (auto _ : state) {
        M message;
        benchmark::DoNotOptimize(message.ParseFromString(bytes));
    }
    record_bench::count_bytes(state, bytes.size());
}

void BM_FighterModelRead(benchmark::State& state) { model_read<CharacterData>(state, data().fighterBytes); }
BENCHMARK(BM_FighterModelRead);

void BM_FighterLibprotobufParse(benchmark::State& state)
{
    libprotobuf_parse<kex_bench_fighter::CharacterData>(state, data().fighterBytes);
}
BENCHMARK(BM_FighterLibprotobufParse);

void BM_TreeModelRead(benchmark::State& state) { model_read<BtNodeData>(state, data().treeBytes); }
BENCHMARK(BM_TreeModelRead);

void BM_TreeLibprotobufParse(benchmark::State& state)
{
    libprotobuf_parse<kex_bench_fighter::BtNodeData>(state, data().treeBytes);
}
BENCHMARK(BM_TreeLibprotobufParse);

}  // namespace
