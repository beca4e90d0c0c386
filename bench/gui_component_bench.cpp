// Reading GUI components. About 1 MB of the largest component kind,
// GuiHighlightIfSelectedData (three selection styles), under one container
// node, through the type model and, in the same run, libprotobuf's generated
// parser for the same bytes (the component message of
// bench/gui_layout_bench.proto declares all 77 kind fields); the two agree
// when libprotobuf reads every byte into declared fields.
//
// Then the time per component by kind number: 10,000 empty kind parts of
// kind 6, 41 or 94, read through the model. An empty part costs the kind
// look-up and a new record with its constructor's values, so the figures
// show whether finding a kind grows with its number.

#include "gui_layout_bench.pb.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/standalone_type_model.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/proto_bytes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t componentsByKind = 10000;

void register_records()
{
    static const bool done = [] {
        keep_heap_steady();
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        return true;
    }();
    (void)done;
}

void append_varint(std::string& bytes, uint32_t value)
{
    for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
    bytes.push_back(static_cast<char>(value));
}

struct Highlights {
    std::string bytes;
    bool agree = false;
};

const Highlights& highlights()
{
    static const Highlights instance = [] {
        register_records();
        auto node = std::make_shared<GuiContainerData>();
        std::vector<std::shared_ptr<GuiComponentData>> components;
        Highlights h;
        while (h.bytes.size() < 1000000) {
            for (int32_t i = 0; i < 100; ++i) {
                auto highlight = std::make_shared<GuiHighlightIfSelectedData>();
                highlight->menuEntryId = static_cast<int32_t>(components.size());
                components.push_back(highlight);
            }
            node->componentArray = Array<std::shared_ptr<GuiComponentData>>::from(components);
            h.bytes.clear();
            StandaloneTypeModel::serialize(h.bytes, box(std::shared_ptr<GuiNodeData>(node)));
        }
        kex_gui_bench::Node generated;
        if (generated.ParseFromString(h.bytes)) {
            generated.DiscardUnknownFields();
            h.agree = generated.ByteSizeLong() == h.bytes.size() &&
                      generated.component_array_size() == static_cast<int>(components.size()) &&
                      generated.component_array(0).has_highlightifselected();
        }
        return h;
    }();
    return instance;
}

void BM_GuiHighlightIfSelectedModelRead(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, highlights().agree, "libprotobuf does not read the model's message whole")) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(proto_span(highlights().bytes), Object(), type_of<GuiNodeData>()));
    record_bench::count_bytes(state, highlights().bytes.size());
}
BENCHMARK(BM_GuiHighlightIfSelectedModelRead);

void BM_GuiHighlightIfSelectedLibprotobufParse(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, highlights().agree, "libprotobuf does not read the model's message whole")) return;
    for (auto _ : state) {
        kex_gui_bench::Node message;
        benchmark::DoNotOptimize(message.ParseFromString(highlights().bytes));
    }
    record_bench::count_bytes(state, highlights().bytes.size());
}
BENCHMARK(BM_GuiHighlightIfSelectedLibprotobufParse);

// A container node holding componentsByKind empty parts of one kind.
std::string empty_components(uint32_t kind)
{
    std::string component;
    append_varint(component, kind << 3 | 2);
    component.push_back(0);
    std::string bytes = proto_bytes({0x32, 0x00});  // the container's part
    for (int32_t i = 0; i < componentsByKind; ++i) {
        bytes.push_back(0x4A);  // componentArray
        append_varint(bytes, static_cast<uint32_t>(component.size()));
        bytes += component;
    }
    return bytes;
}

void BM_GuiComponentModelReadByKind(benchmark::State& state)
{
    register_records();
    const std::string bytes = empty_components(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type_of<GuiNodeData>()));
    state.SetItemsProcessed(state.iterations() * componentsByKind);
}
BENCHMARK(BM_GuiComponentModelReadByKind)->Arg(6)->Arg(41)->Arg(94);

}  // namespace
