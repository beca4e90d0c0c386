// Writing and reading about 1 MB of records of mixed fields through
// ProtoWriter / ProtoReader with hand-written pairs shaped like the generated
// ones, next to libprotobuf's generated serializer and parser for the same
// message (bench/proto_wire_bench.proto). The two must agree byte for byte;
// a benchmark reports an error instead of a time when they do not.

#include "core/fix.h"
#include "persistence/proto_reader.h"
#include "persistence/proto_writer.h"
#include "proto_wire_bench.pb.h"
#include "steady_heap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Generates a deterministic tree of records, holds it both as Item and as libprotobuf's message,
// and times each library writing and reading it. make_item produces the records, to_generated
// copies them, and data does this once, keeping libprotobuf's bytes as the input of both readers.
// write_item and read_item handle one message body, while their callers open and close the
// sub-message around it. A new field has to be added to the writer, the reader, the generator and
// to_generated alike, or the byte comparison or the compared work no longer holds.
struct Item {
    int32_t count = 0;
    Fix scale;
    std::string name;
    std::vector<int32_t> values;
    bool on = false;
    float ratio = 0;
    int64_t big = 0;
    uint32_t flags = 0;
    std::vector<Item> children;
};

// Writes fields in ascending number, as libprotobuf's serializer does, and writes scalars even
// when they are zero, because to_generated sets every one of them. Changing either would break the
// byte comparison in data.
void write_item(const Item& item, ProtoWriter& w)
{
    w.write_field_header(1, WireType::Varint);
    w.write_int32(item.count);
    w.write_field_header(3, WireType::LengthDelimited);
    ProtoWriter::SubMessage scale = w.open_sub_message();
    w.write_field_header(1, WireType::Varint);
    w.write_int32(item.scale.raw);
    w.close_sub_message(scale);
    w.write_field_header(4, WireType::LengthDelimited);
    w.write_string(item.name);
    // Unpacked form, with a header before each value: {3, 4} becomes the bytes 28 03 28 04. An
    // empty list writes nothing.
    for (int32_t value : item.values) {
        w.write_field_header(5, WireType::Varint);
        w.write_int32(value);
    }
    w.write_field_header(6, WireType::Varint);
    w.write_bool(item.on);
    w.write_field_header(10, WireType::Fixed32);
    w.write_single(item.ratio);
    w.write_field_header(12, WireType::Varint);
    w.write_int64(item.big);
    w.write_field_header(14, WireType::Varint);
    w.write_uint32(item.flags);
    for (const Item& child : item.children) {
        w.write_field_header(15, WireType::LengthDelimited);
        ProtoWriter::SubMessage token = w.open_sub_message(&child, nullptr);
        write_item(child, w);
        w.close_sub_message(token);
    }
}

void write_root(const std::vector<Item>& items, ProtoWriter& w)
{
    for (const Item& item : items) {
        w.write_field_header(1, WireType::LengthDelimited);
        ProtoWriter::SubMessage token = w.open_sub_message(&item, nullptr);
        write_item(item, w);
        w.close_sub_message(token);
    }
}

// Expects the caller to have opened the item's sub-message. Fields may come in any order, unknown
// ones are skipped, and absent ones keep Item's defaults.
Item read_item(ProtoReader& r)
{
    Item item;
    // Zero is no valid field number in protobuf, so it can mark the end of the message.
    while (int32_t field = r.read_field_header()) {
        switch (field) {
        case 1: item.count = r.read_int32(); break;
        case 3: {
            ProtoReader::SubMessage scale = r.open_sub_message();
            while (int32_t inner = r.read_field_header()) {
                if (inner == 1) {
                    item.scale.raw = r.read_int32();
                } else {
                    r.skip_field();
                }
            }
            r.close_sub_message(scale);
            break;
        }
        case 4: item.name = r.read_string(); break;
        case 5: {
            std::vector<int32_t> values;
            // The switch has already consumed the first header, so a value is read before the next
            // header is tried. The writer puts all values in one run, which this loop gathers
            // whole.
            do values.push_back(r.read_int32());
            while (r.try_read_field_header(5));
            item.values = std::move(values);
            break;
        }
        case 6: item.on = r.read_bool(); break;
        case 10: item.ratio = r.read_single(); break;
        case 12: item.big = r.read_int64(); break;
        case 14: item.flags = r.read_uint32(); break;
        case 15: {
            std::vector<Item> children;
            do {
                ProtoReader::SubMessage token = r.open_sub_message();
                children.push_back(read_item(r));
                r.close_sub_message(token);
            } while (r.try_read_field_header(15));
            item.children = std::move(children);
            break;
        }
        default: r.skip_field(); break;
        }
    }
    return item;
}

std::vector<Item> read_root(ProtoReader& r)
{
    std::vector<Item> items;
    while (int32_t field = r.read_field_header()) {
        if (field != 1) {
            r.skip_field();
            continue;
        }
        ProtoReader::SubMessage token = r.open_sub_message();
        items.push_back(read_item(r));
        r.close_sub_message(token);
    }
    return items;
}

Item make_item(uint32_t& seed, int depth)
{
    // Advances the caller's seed by reference, wrapping at 32 bits, so nested items continue the
    // same sequence and every run gets the same data.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    Item item;
    // The random shift of 0 to 30 bits spreads the magnitudes, and so the varint lengths. From the
    // seed 12345 the first two draws are 87628868 and 71072467; the second gives a shift of 7, so
    // the first count is 684600, a three-byte varint.
    item.count = static_cast<int32_t>(next()) >> (next() % 31);
    item.scale = Fix(static_cast<int32_t>(next()));
    item.name = "item-" + std::to_string(next() % 100000) + "-name";
    for (uint32_t i = next() % 8; i > 0; --i) item.values.push_back(static_cast<int32_t>(next()) >> (next() % 31));
    item.on = next() % 2;
    item.ratio = static_cast<float>(next() % 1000) / 7.0f;
    item.big = static_cast<int64_t>((static_cast<uint64_t>(next()) << 32) | next()) >> (next() % 63);
    item.flags = next() >> (next() % 32);
    // Items at depth 0 and 1 get up to two children and those at depth 2 none, so one root item
    // holds at most 1 + 2 + 4 = 7 items.
    if (depth < 2) {
        for (uint32_t i = next() % 3; i > 0; --i) item.children.push_back(make_item(seed, depth + 1));
    }
    return item;
}

// Expects an empty out, since add_values and add_children append.
void to_generated(const Item& item, kex_bench::BenchItem& out)
{
    out.set_count(item.count);
    out.mutable_scale()->set_raw(item.scale.raw);
    out.set_name(item.name);
    for (int32_t value : item.values) out.add_values(value);
    out.set_on(item.on);
    out.set_ratio(item.ratio);
    out.set_big(item.big);
    out.set_flags(item.flags);
    for (const Item& child : item.children) to_generated(child, *out.add_children());
}

struct Data {
    std::vector<Item> items;
    kex_bench::BenchRoot generated;
    std::string bytes;
    bool agree = false;
};

const Data& data()
{
    static const Data instance = [] {
        keep_heap_steady();
        Data d;
        uint32_t seed = 12345;
        // ByteSizeLong leaves out the root's header and length for each item, so the serialised
        // bytes come out somewhat larger than size.
        for (size_t size = 0; size < 1000000;) {
            d.items.push_back(make_item(seed, 0));
            kex_bench::BenchItem* item = d.generated.add_items();
            to_generated(d.items.back(), *item);
            size += item->ByteSizeLong();
        }
        d.generated.SerializeToString(&d.bytes);
        std::string ours;
        ProtoWriter writer(ours);
        write_root(d.items, writer);
        // Flushed before ours is compared, so that nothing is still held in the writer.
        writer.flush();
        kex_bench::BenchRoot reparsed;
        d.agree = ours == d.bytes && reparsed.ParseFromString(ours);
        return d;
    }();
    return instance;
}

// Uses the same byte count for all four benchmarks, which makes their throughputs directly
// comparable.
void set_bytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data().bytes.size()));
}

void BM_ProtoWriter_Write(benchmark::State& state)
{
    if (!data().agree) return state.SkipWithError("ProtoWriter and libprotobuf disagree");
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity in practice, so later iterations do not pay for
        // growing it again.
        out.clear();
        ProtoWriter writer(out);
        write_root(data().items, writer);
        writer.flush();
        benchmark::DoNotOptimize(out.data());
    }
    set_bytes(state);
}

void BM_ProtoReader_Read(benchmark::State& state)
{
    if (!data().agree) return state.SkipWithError("ProtoWriter and libprotobuf disagree");
    const std::string& bytes = data().bytes;
    for (auto _ : state) {
        // A view of the shared bytes, not a copy. The reader is used up by one pass, so each
        // iteration makes its own.
        ProtoReader reader(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        std::vector<Item> items = read_root(reader);
        benchmark::DoNotOptimize(items.data());
    }
    set_bytes(state);
}

void BM_ProtoLibprotobuf_Serialize(benchmark::State& state)
{
    std::string out;
    for (auto _ : state) {
        out.clear();
        data().generated.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
    set_bytes(state);
}

void BM_ProtoLibprotobuf_Parse(benchmark::State& state)
{
    const std::string& bytes = data().bytes;
    for (auto _ : state) {
        // Built and destroyed inside the loop, as items is in BM_ProtoReader_Read, so both times
        // include allocating and freeing the records.
        kex_bench::BenchRoot root;
        benchmark::DoNotOptimize(root.ParseFromString(bytes));
    }
    set_bytes(state);
}

BENCHMARK(BM_ProtoWriter_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProtoReader_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProtoLibprotobuf_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProtoLibprotobuf_Parse)->Unit(benchmark::kMillisecond);

}
