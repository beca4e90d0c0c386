// Writing and reading about 1 MB of GUI map markers (the largest node kind:
// a stage-title text with two effects, a pattern, two inline images and
// components) through the type model, next to libprotobuf's generated parser
// and serializer for the same message (bench/gui_layout_bench.proto: the kind
// parts and the 77 component kinds at their numbers). The model writes each
// node's kind part first, so libprotobuf writes the same fields in another
// order (which the model's readers refuse); the two agree when libprotobuf
// parses every byte of the model's message into declared fields, so that its
// own message has the same size. The benchmarks report an error instead of a
// time when they do not. Goal: at most as long as libprotobuf.

#include "gui_layout_bench.pb.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/standalone_type_model.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/proto_bytes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

std::shared_ptr<GuiStageData> stage_text(int32_t index)
{
    auto text = std::make_shared<GuiStageData>();
    text->text = "STAGE_" + std::to_string(index);
    text->font = AssetRef_s<MetaFont>(String("GUI/Fonts/FntTitle"));
    text->styleIn = GuiStageData::AnimStyleEnum::kex2;
    const auto fx = [](float blur, bool outline) {
        auto effect = std::make_shared<GuiTextData::TextFx>();
        effect->blur = blur;
        effect->outline = outline;
        return effect;
    };
    text->fxArray = {fx(0.0f, false), fx(1.0f, true)};
    text->pattern = std::make_shared<GuiTextData::Pattern>();
    text->pattern->texture = AssetRef_s<TextureProxy>(String("Tex/gold"));
    auto sprite = std::make_shared<GuiTextData::Insertable::Sprite>();
    sprite->spriteRef = AssetRef_s<SpriteData>(String("Sprites/star"));
    auto button = std::make_shared<GuiTextData::Insertable::Button>();
    button->buttonAction = ActionEnum::select;
    text->imageArray = {sprite, button};
    auto value = std::make_shared<GuiSetTextToValueData>();
    value->value = GuiValueEnum::stageWithNumber;
    text->componentArray = {value};
    return text;
}

std::shared_ptr<GuiMapMarkerData> marker(int32_t index)
{
    auto node = std::make_shared<GuiMapMarkerData>();
    node->name = "marker" + std::to_string(index);
    node->position = {static_cast<float>(index % 40) * 48.0f, static_cast<float>(index / 40) * 27.0f};
    node->stageIndex = index;
    node->textData = stage_text(index);
    auto color = std::make_shared<GuiSetColorData>();
    color->value = Color_s::orange;
    node->componentArray = {color, std::make_shared<GuiBlinkIfSelectedData>(), std::make_shared<GuiHighlightIfSelectedData>()};
    return node;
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
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
        Data d;
        auto root = std::make_shared<GuiContainerData>();
        std::vector<std::shared_ptr<GuiNodeData>> markers;
        while (d.bytes.size() < 1000000) {
            for (int32_t i = 0; i < 100; ++i) markers.push_back(marker(static_cast<int32_t>(markers.size())));
            root->childArray = Array<std::shared_ptr<GuiNodeData>>::from(markers);
            d.bytes.clear();
            StandaloneTypeModel::serialize(d.bytes, box(std::shared_ptr<GuiNodeData>(root)));
        }
        d.root = box(std::shared_ptr<GuiNodeData>(root));
        kex_gui_bench::Node generated;
        if (generated.ParseFromString(d.bytes)) {
            generated.DiscardUnknownFields();  // recursive: anything not declared would go
            d.agree = generated.ByteSizeLong() == d.bytes.size();
        }
        return d;
    }();
    return instance;
}

void BM_GuiLayoutModelWrite(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree, "the model's message differs from libprotobuf's")) return;
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        StandaloneTypeModel::serialize(bytes, data().root);
        benchmark::DoNotOptimize(bytes.data());
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_GuiLayoutModelWrite);

void BM_GuiLayoutModelRead(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree, "the model's message differs from libprotobuf's")) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(StandaloneTypeModel::deserialize(proto_span(data().bytes), Object(), type_of<GuiNodeData>()));
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_GuiLayoutModelRead);

void BM_GuiLayoutLibprotobufParse(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree, "the model's message differs from libprotobuf's")) return;
    for (auto _ : state) {
        kex_gui_bench::Node message;
        benchmark::DoNotOptimize(message.ParseFromString(data().bytes));
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_GuiLayoutLibprotobufParse);

void BM_GuiLayoutLibprotobufSerialize(benchmark::State& state)
{
    if (!record_bench::sides_agree(state, data().agree, "the model's message differs from libprotobuf's")) return;
    kex_gui_bench::Node message;
    message.ParseFromString(data().bytes);
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        message.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    record_bench::count_bytes(state, data().bytes.size());
}
BENCHMARK(BM_GuiLayoutLibprotobufSerialize);

}  // namespace
