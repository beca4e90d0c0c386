// Reading a level, a decor and a survival configuration through the type
// model (StandaloneTypeModel) next to libprotobuf's generated parser for the
// same bytes (bench/level_proto_bench.proto): a level whose groups hold
// 10,000 populated character spawners, each with a spawn command; a decor of
// 10,000 animated sprites with a blink animation each, under groups with a
// colour-blink modifier; a survival configuration of 1,000 waves of 10
// events. libprotobuf writes kind-first messages back in field order, so the
// parsers are compared on what they read (the number of spawners, sprites and
// events), not on bytes; the benchmarks report an error instead of a time
// when they disagree.

#include "level_proto_bench.pb.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "persistence/standalone_type_model.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "record_bench.h"
#include "steady_heap.h"
#include "support/record_populator.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace {

// Builds three large records, serializes each once, and times how fast the type model and
// libprotobuf read the same bytes. Each data set is a static made on first use: it registers the
// types, fills the record, and passes it to a shared helper with one counting function for each
// side. The helper stores the bytes and whether both readers found the expected number of
// elements. The read benchmarks check that flag before their loops, which also builds the data
// outside the timing. The product of the two constants, 10,000, is the count expected of all three
// records.
constexpr int32_t GroupCount = 100;
constexpr int32_t PerGroup = 100;

// Everything a read benchmark needs after setup. The agreement flag starts false, so it is true
// only when the checks in make_data have passed.
struct Data {
    const Type* type = nullptr;
    std::string bytes;
    bool agree = false;
};

// Fills a record through its runtime type and casts it back to T. The depth is handed to the
// populator unchanged.
template <class T>
std::shared_ptr<T> populated(int32_t depth = 1)
{
    return unbox<std::shared_ptr<T>>(populated_record(type_of<T>(), depth));
}

// Each data set calls this before building anything, because a benchmark filter can make any of
// the three the first one used. Types are registered as records before their proto descriptions.
void install()
{
    keep_heap_steady();
    register_persistence_record_types();
        register_schema_record_types();
    register_persistence_proto_types();
        register_schema_proto_types();
}

Object read_model(const Data& data)
{
    // The span looks straight at the stored bytes without copying them, so the timed read has no
    // copy of the input in it.
    return StandaloneTypeModel::deserialize(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.bytes.data()), data.bytes.size()), Object(),
        data.type);
}

// What the model read and what libprotobuf read hold the same number of
// elements of the kind that fills the record.
template <class Record, class Message>
Data make_data(const std::shared_ptr<Record>& record, const std::function<int32_t(const Record&)>& modelCount,
               const std::function<int32_t(const Message&)>& generatedCount)
{
    // Callers have to name both template types, since a lambda cannot be matched to a
    // std::function parameter by deduction.
    Data data;
    data.type = type_of<Record>();
    StandaloneTypeModel::serialize(data.bytes, box(record));
    Message message;
    const auto read = unbox<std::shared_ptr<Record>>(read_model(data));
    // The parse stands first because it fills the message that is then counted. Both counts are
    // compared with the fixed total and not just with each other, so two readers that lose the
    // same elements do not pass.
    data.agree = message.ParseFromString(data.bytes) && generatedCount(message) == GroupCount * PerGroup &&
                 modelCount(*read) == GroupCount * PerGroup;
    return data;
}

const Data& level()
{
    // The initializer runs once, on the first call, and later calls return the same record's
    // bytes.
    static const Data instance = [] {
        install();
        auto level = std::make_shared<LevelData>();
        level->groupArray = Array<std::shared_ptr<LevelObject::Group>>(GroupCount);
        for (int32_t g = 0; g < GroupCount; ++g) {
            auto group = std::make_shared<LevelObject::Group>();
            group->childArray = Array<std::shared_ptr<LevelObject>>(PerGroup);
            for (int32_t i = 0; i < PerGroup; ++i) {
                auto spawner = populated<LevelObject::CharacterSpawner>();
                spawner->btStartRootRef.asset = nullptr;  // a path, as levels name their trees
                group->childArray[i] = spawner;
            }
            level->groupArray[g] = group;
        }
        return make_data<LevelData, kex_level_bench::LevelData>(
            level,
            [](const LevelData& read) {
                int32_t count = 0;
                for (const auto& group : read.groupArray) count += group->childArray.Length();
                return count;
            },
            [](const kex_level_bench::LevelData& read) {
                int32_t count = 0;
                // The generated message keeps the group in a nested field, so there is one more
                // step here than on the model side, where the array holds groups directly.
                for (const auto& group : read.grouparray()) count += group.group().childarray_size();
                return count;
            });
    }();
    return instance;
}

const Data& decor()
{
    static const Data instance = [] {
        install();
        auto decor = std::make_shared<DecorData>();
        decor->objectArray = Array<std::shared_ptr<DecorObject>>(GroupCount);
        for (int32_t g = 0; g < GroupCount; ++g) {
            auto group = std::make_shared<DecorObject::Group>();
            // Each group gets one modifier, which adds 100 modifiers to the 10,000 sprites; the
            // check does not count them.
            group->decorModifierArray =
                Array<std::shared_ptr<DecorModifier>>{populated<DecorModifier::BlinkSmoothColor>()};
            group->childArray = Array<std::shared_ptr<DecorObject>>(PerGroup);
            for (int32_t i = 0; i < PerGroup; ++i) {
                auto sprite = populated<DecorObject::SpriteAnimation>();
                // Replaces whatever the populator put there, so that each sprite has exactly one
                // animation of a known kind.
                sprite->animationArray =
                    Array<std::shared_ptr<DecorSpriteAnimation>>{populated<DecorSpriteAnimation::Blink>()};
                group->childArray[i] = sprite;
            }
            decor->objectArray[g] = group;
        }
        return make_data<DecorData, kex_level_bench::DecorData>(
            decor,
            [](const DecorData& read) {
                int32_t count = 0;
                // The children are reached through the base object type, without a cast to the
                // group type.
                for (const auto& group : read.objectArray) count += group->childArray.Length();
                return count;
            },
            [](const kex_level_bench::DecorData& read) {
                int32_t count = 0;
                for (const auto& group : read.objectarray()) count += group.childarray_size();
                return count;
            });
    }();
    return instance;
}

const Data& survival()
{
    static const Data instance = [] {
        install();
        const std::vector<const Type*> kinds = {type_of<SEvDataSpawnEnemy>(), type_of<SEvDataCountEnemies>(),
                                                type_of<SEvDataCheckEnemyLife>(), type_of<SEvDataPlayFeedback>(),
                                                type_of<SEvDataFocusOnEnemies>()};
        auto config = std::make_shared<SurvivalConfigData>();
        // 10,000 divided by 10 gives 1,000 waves. The divisor has to stay equal to the number of
        // events in a wave, or the count check fails and the benchmarks report an error.
        config->waveArray = Array<std::shared_ptr<SurvivalWaveData>>(GroupCount * PerGroup / 10);
        for (int32_t w = 0; w < config->waveArray.Length(); ++w) {
            // Filled at depth 0, unlike the other records, as the events are supplied just below.
            auto wave = populated<SurvivalWaveData>(0);
            wave->eventArray = Array<std::shared_ptr<SurvivalEventData>>(10);
            for (int32_t e = 0; e < 10; ++e)
                wave->eventArray[e] =
                    unbox<std::shared_ptr<SurvivalEventData>>(populated_record(kinds[static_cast<size_t>(e) % kinds.size()]));
            config->waveArray[w] = wave;
        }
        return make_data<SurvivalConfigData, kex_level_bench::SurvivalConfigData>(
            config,
            [](const SurvivalConfigData& read) {
                int32_t count = 0;
                for (const auto& wave : read.waveArray) count += wave->eventArray.Length();
                return count;
            },
            [](const kex_level_bench::SurvivalConfigData& read) {
                int32_t count = 0;
                for (const auto& wave : read.wavearray()) count += wave.eventarray_size();
                return count;
            });
    }();
    return instance;
}

// The data set comes in as a function, not as a value, so registering the benchmark builds
// nothing.
void BM_LevelModelRead(benchmark::State& state, const Data& (*data)())
{
    // This first call of data() does the costly setup; inside the loop it only returns the
    // finished object.
    if (!record_bench::sides_agree(state, data().agree, "the model and libprotobuf read different records")) return;
    for (auto _ : state) benchmark::DoNotOptimize(read_model(data()));
    record_bench::count_bytes(state, data().bytes.size());
}
// The first "level" is the label shown in the benchmark's name, the second is the function passed
// as the argument.
BENCHMARK_CAPTURE(BM_LevelModelRead, level, level);
BENCHMARK_CAPTURE(BM_LevelModelRead, decor, decor);
BENCHMARK_CAPTURE(BM_LevelModelRead, survival, survival);

// One parse with libprotobuf's generated parser into a new message.
template <class Message>
bool parse(const std::string& bytes)
{
    // A new message for each parse puts its construction and destruction into the time, as the
    // model also reads without a record to reuse.
    Message message;
    return message.ParseFromString(bytes);
}

// The parser is passed as a function pointer, so one body serves all three message types. Its
// result is only kept alive and not tested, because make_data has already parsed the same bytes.
void BM_LevelLibprotobufParse(benchmark::State& state, const Data& (*data)(), bool (*parse)(const std::string&))
{
    if (!record_bench::sides_agree(state, data().agree, "the model and libprotobuf read different records")) return;
    for (auto _ : state) benchmark::DoNotOptimize(parse(data().bytes));
    record_bench::count_bytes(state, data().bytes.size());
}
// The message type must belong to the data set beside it; the agreement flag covers only the type
// named in make_data and would not notice a wrong pairing here.
BENCHMARK_CAPTURE(BM_LevelLibprotobufParse, level, level, parse<kex_level_bench::LevelData>);
BENCHMARK_CAPTURE(BM_LevelLibprotobufParse, decor, decor, parse<kex_level_bench::DecorData>);
BENCHMARK_CAPTURE(BM_LevelLibprotobufParse, survival, survival, parse<kex_level_bench::SurvivalConfigData>);

}  // namespace
