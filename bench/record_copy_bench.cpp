// Deep copy and deep equality of a record tree of 5461 nodes (branching 4,
// depth 7), each node holding a text, numbers, a value record, an array and
// the list of its children.
#include "core/array.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "core/record.h"
#include "persistence/reflection.h"

#include <benchmark/benchmark.h>

#include <memory>
#include "persistence/type_definition.h"


namespace {

struct BenchPoint_s {
    Fix x;
    Fix y;
};

class BenchNode {
public:
    String name;
    Fix value;
    int32_t id = 0;
    BenchPoint_s position;
    Array<int32_t> marks;
    List<std::shared_ptr<BenchNode>> children;
};

}  // namespace

KEX_STRUCT(BenchPoint_s,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))

KEX_CLASS(BenchNode,
    KEX_FIELD(1, name),
    KEX_FIELD(2, value),
    KEX_FIELD(3, id),
    KEX_FIELD(4, position),
    KEX_FIELD(5, marks),
    KEX_FIELD(6, children))

namespace {

// Ids run in pre-order, since next is shared by the whole recursion: at depth 7 the root takes 0,
// its first child 1, and its second child 1366, after the 1365 nodes of the first child's subtree.
std::shared_ptr<BenchNode> make_tree(int32_t depth, int32_t& next)
{
    auto node = std::make_shared<BenchNode>();
    node->id = next++;
    node->name = "node";
    node->value = Fix(node->id);
    node->position = BenchPoint_s{Fix(node->id), Fix(-node->id)};
    node->marks = Array<int32_t>{1, 2, 3};
    // Nodes at depth 1 are leaves and keep the default children value; no list is made for them.
    if (depth > 1) {
        node->children = List<std::shared_ptr<BenchNode>>::make(4);
        for (int i = 0; i < 4; ++i) node->children.Add(make_tree(depth - 1, next));
    }
    return node;
}

std::shared_ptr<BenchNode> tree()
{
    int32_t next = 0;
    // Depth 7 gives 1 + 4 + 16 + ... + 4096 = 5461 nodes. Both benchmarks repeat that total as a
    // literal, so a new depth or branching must change it there too.
    return make_tree(7, next);
}

void BM_DeepClone(benchmark::State& state)
{
    const auto root = tree();
    // The copy is a temporary, so releasing it falls within the timed iteration as well.
    for (auto _ : state) benchmark::DoNotOptimize(reflection::deep_clone(root));
    state.SetItemsProcessed(state.iterations() * 5461);
}
BENCHMARK(BM_DeepClone)->Unit(benchmark::kMillisecond);

void BM_DeepEquals(benchmark::State& state)
{
    const auto a = tree();
    // A clone has equal contents, so no difference ends the comparison early.
    const auto b = reflection::deep_clone(a);
    for (auto _ : state) benchmark::DoNotOptimize(reflection::deep_equals(a, b));
    state.SetItemsProcessed(state.iterations() * 5461);
}
BENCHMARK(BM_DeepEquals)->Unit(benchmark::kMillisecond);

}  // namespace

KEX_DEFINE_TYPES(BenchPoint_s, BenchNode)
