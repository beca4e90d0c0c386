// Start-up and background-loading cost of the asset cache on a synthetic
// data folder of about 50 MB (about 20 MB of records in "bigfile", about
// 30 MB of texture blobs), each next to plain zlib inflation of the same
// bytes (the floor: the cache should stay within 1.5x of it).

#include "bench_fixture.h"
#include "core/utils_threads.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/xnb_builder.h"
#include "persistence/asset_cache.h"
#include "persistence/background_loading.h"
#include "persistence/texture_proxy.h"
#include "framework/framework_texture.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstring>
#include <random>

using namespace test_support;

namespace {

// 20000 records of 1000 bytes give the 20 MB of record data; the zlib reference sizes its output
// buffer from the same two constants, so it grows with them.
constexpr int recordCount = 20000;
constexpr int recordBytes = 1000;
constexpr int textureCount = 60;
constexpr int textureSide = 256;  // 256 x 256 x 4 x 2 levels-ish: about 0.5 MB each

// Bytes that compress about as well as game data (about 3:1).
Bytes game_like_bytes(size_t size, uint32_t seed)
{
    // A fixed seed gives the same bytes on every run, so timings of different runs compare like
    // with like.
    std::mt19937 random(seed);
    Bytes bytes(size);
    // About one byte in four is random; the others form runs of seven equal bytes, the value
    // wrapping at 256 and so repeating every 1792 bytes.
    for (size_t i = 0; i < size; ++i) bytes[i] = random() % 4 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(i / 7);
    return bytes;
}

// Holds the data folder on disk together with the same compressed bytes in memory: the cache
// benchmarks read the folder, the zlib ones inflate `bigfile` and `blobs`.
struct BenchFolder {
    DataFolder folder;
    Bytes bigfile;
    std::vector<Bytes> blobs;
    std::vector<std::string> texturePaths;

    BenchFolder()
    {
        install_asset_record_model();
        std::vector<data_container::Entry> entries;
        for (int i = 0; i < recordCount; ++i) {
            auto record = std::make_shared<TextRecord>();
            record->text = "Levels/level" + std::to_string(i);
            const Bytes data = game_like_bytes(recordBytes, static_cast<uint32_t>(i));
            record->data = Array<uint8_t>::from(data);
            entries.push_back(data_container::record_entry("Levels/level" + std::to_string(i), box(record)));
        }
        // Every texture becomes a dependency of this one record, so a background load given only
        // "Levels/level0" as root reaches all 60.
        data_container::DependencyEntry root{"Levels/level0", "TextRecord", {}};
        std::vector<asset_cache::TextureEntry> textures;
        for (int i = 0; i < textureCount; ++i) {
            texturePaths.push_back("Textures/t" + std::to_string(i));
            root.dependencies.emplace_back(texturePaths.back(), "TextureProxy");
            // 512 x 256 pixels of 4 bytes make 524,288 bytes a texture, about 31 MB for the 60.
            const int32_t side = textureSide * 2;
            textures.push_back({texturePaths.back(),
                                fna::texture_content_file(fna::SurfaceFormat::Color, side, side / 2,
                                                          {game_like_bytes(static_cast<size_t>(side) * side / 2 * 4, 1000u + i)})});
        }
        entries.push_back(data_container::dependencies_entry({root}));
        folder.write_bigfile(entries);
        folder.write_texture_container(0, textures);
        folder.write_empty_texture_containers();
        folder.pin();

        bigfile = data_container::data_asset_container_file(entries);
        // Deflated without a zlib header, which is what the negative window bits in
        // `plain_inflate` expect.
        for (const auto& texture : textures) blobs.push_back(raw_deflate(texture.contentFile));
    }
};

BenchFolder& bench_folder()
{
    static BenchFolder& instance = bench_fixture::kept<BenchFolder>();
    instance.folder.pin();
    return instance;
}

// Plain zlib: inflate the whole blob into a buffer of known size.
size_t plain_inflate(const Bytes& blob, Bytes& out)
{
    z_stream z;
    // Null allocator fields make zlib use its default allocation functions; they must be set
    // before `inflateInit2`.
    std::memset(&z, 0, sizeof z);
    // -15 means raw deflate data with a 32 KB window and no header or checksum.
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(blob.data());
    z.avail_in = static_cast<uInt>(blob.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call suffices only when `out` has room for the whole result; with less,
    // inflation stops early and the count returned is partial.
    inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    inflateEnd(&z);
    return produced;
}

// The folder is pinned again on every run: another fixture may have pinned
// its own since.
void setup_once()
{
    bench_folder();
    // The static's initializer runs once per process, after the folder is pinned, so the first
    // `init` already finds it.
    static const bool done = [] {
        utils::set_as_main_thread();
        asset_cache::init();
        return true;
    }();
    (void)done;
}

void BM_InitReadsTheDataContainers(benchmark::State& state)
{
    setup_once();
    for (auto _ : state) asset_cache::init();  // records already cached are decoded and dropped, as on first start
    // The rate counts compressed bytes, as in the zlib reference, so the two can be compared
    // directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench_folder().bigfile.size()));
}

void BM_PlainInflateOfTheDataContainer(benchmark::State& state)
{
    setup_once();
    // Leaves 64 bytes a record beyond its data, plus 4096: 21,284,096 bytes, allocated once
    // outside the timed loop.
    Bytes out(static_cast<size_t>(recordCount) * (recordBytes + 64) + 4096);
    for (auto _ : state) benchmark::DoNotOptimize(plain_inflate(bench_folder().bigfile, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench_folder().bigfile.size()));
}

void BM_FullBackgroundLoad(benchmark::State& state)
{
    setup_once();
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    // Name and type match the dependency entry written by `BenchFolder`.
    const Array<AssetId_s> roots{AssetId_s("Levels/level0", type_of<TextRecord>())};
    for (auto _ : state) {
        asset_cache::start_background_loading(roots, false);
        while (!asset_cache::background_loading_finished()) asset_cache::update_on_main_thread(false);
        state.PauseTiming();
        // Textures left in the cache would spare the next iteration their loading; dropping them
        // is kept out of the timing.
        for (const auto& path : bench_folder().texturePaths) asset_cache::unload(path, type_of<TextureProxy>());
        state.ResumeTiming();
    }
    size_t bytes = 0;
    for (const auto& blob : bench_folder().blobs) bytes += blob.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_PlainInflateOfTheTextureBlobs(benchmark::State& state)
{
    setup_once();
    // One texture's 524,288 pixel bytes plus 4096 for what surrounds them; each blob overwrites
    // the last.
    Bytes out(static_cast<size_t>(textureSide) * 2 * textureSide * 4 + 4096);
    size_t bytes = 0;
    for (const auto& blob : bench_folder().blobs) bytes += blob.size();
    for (auto _ : state)
        for (const auto& blob : bench_folder().blobs) benchmark::DoNotOptimize(plain_inflate(blob, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_InitReadsTheDataContainers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInflateOfTheDataContainer)->Unit(benchmark::kMillisecond);
// Wall-clock time is used because CPU time counts the main thread alone by default and would miss
// work done on loading threads.
BENCHMARK(BM_FullBackgroundLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainInflateOfTheTextureBlobs)->Unit(benchmark::kMillisecond);
