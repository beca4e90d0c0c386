// Texture blobs made to cost memory: a valid texture far larger than any the
// game needs, a small file followed by half a gigabyte, the largest
// declaration with nothing behind it, and a level that fits its declaration
// with nothing behind it. Each is read the way the game reads it, in a fresh
// process, and the process's peak resident size must stay near where it was
// before the read. A valid texture just under the maximum costs its level
// once, whichever way it is read.

#include "core/binary_writer.h"
#include "persistence/asset_cache.h"
#include "persistence/background_loading.h"
#include "persistence/data_container_inflater.h"
#include "persistence/texture_proxy.h"

#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/peak_memory.h"
#include "support/stepped_loading.h"
#include "support/thrown_message.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

using namespace test_support;

namespace {

// The largest declaration is allocated whole though never touched.
constexpr int64_t slack = 16 * 1048576;
constexpr int64_t nearBaseline = slack + untouched_allocation_cost(raw_inflate::maxContentFileSize);
constexpr uint32_t halfGigabyte = 536870912;  // the level of a 16384 x 8192 Color texture
// The largest Color texture of one level whose file stays under the maximum.
constexpr int32_t nearWidth = 16384;
constexpr int32_t nearHeight = 4095;
constexpr uint32_t nearLevelBytes = uint32_t{nearWidth} * nearHeight * 4;

// The start of a one-level Color texture file: everything up to its level
// bytes, which the caller appends. The header declares the real size unless
// `declared` says otherwise.
Bytes texture_head(int32_t width, int32_t height, uint32_t levelBytes, std::optional<uint32_t> declared = std::nullopt)
{
    BinaryWriter content;
    content.seven_bit(1).int32(static_cast<int32_t>(fna::SurfaceFormat::Color)).int32(width).int32(height).int32(1).uint32(levelBytes);
    const size_t headSize = xnb_file({fna::texture2DReaderName}, content.bytes).size();
    return xnb_file({fna::texture2DReaderName}, content.bytes,
                    {.declaredSize = declared.value_or(static_cast<uint32_t>(headSize + levelBytes))});
}

struct HostileTexture {
    std::string path;
    Bytes blob;
    std::string error;  // of reading it on the main thread
};

std::string over_the_maximum(uint64_t declared)
{
    return "The content file declares " + std::to_string(declared) + " bytes, more than the 268435456 a texture may hold.";
}

std::vector<HostileTexture> hostile_textures()
{
    const Bytes huge = texture_head(16384, 8192, halfGigabyte);
    Bytes small = texture_head(4, 4, 64);
    small.resize(small.size() + 64, 7);
    return {
        {"Tex/huge", raw_deflate_then_zeros(huge, halfGigabyte), over_the_maximum(huge.size() + halfGigabyte)},
        {"Tex/bomb", raw_deflate_then_zeros(small, halfGigabyte), "Inflated data exceeds its declared size."},
        {"Tex/empty", raw_deflate(texture_head(16384, 4096, 268435456, raw_inflate::maxContentFileSize)),
         "Error loading \"Tex/empty\". The content file ends before its content does."},
        // The level fits what the file declares, so its room is made whole.
        {"Tex/hollow", raw_deflate(texture_head(nearWidth, nearHeight, nearLevelBytes)),
         "Error loading \"Tex/hollow\". The content file ends before its content does."},
    };
}

// A data folder whose texture containers 0, 1 and 2 hold the blobs in turn;
// the level "Levels/a" needs the first.
void write_folder(DataFolder& folder, const std::vector<HostileTexture>& textures)
{
    std::vector<asset_cache::TextureBlob> containers[3];
    for (size_t i = 0; i < textures.size(); ++i) containers[i % 3].push_back({textures[i].path, textures[i].blob});
    for (int32_t i = 0; i < 3; ++i) folder.write_texture_blobs(i, containers[i]);
    folder.write_bigfile({data_container::dependencies_entry({{"Levels/a", "TextRecord", {{textures[0].path, "TextureProxy"}}}})});
}

}  // namespace

TEST(HostileTextures, BlobsAreSmallWhateverTheyInflateTo)
{
    for (const HostileTexture& texture : hostile_textures()) EXPECT_LT(texture.blob.size(), 1048576u) << texture.path;
}

TEST(HostileTextures, AWorkersReadRefusesThemNearTheMemoryBaseline)
{
    run_in_fresh_process([] {
        const auto textures = hostile_textures();
        for (const HostileTexture& texture : textures) {
            const int64_t before = peak_resident_bytes();
            EXPECT_EQ(message_of<IOException>([&] {
                          TextureProxy::read_content(texture.path, *raw_inflate::open_content_file(to_array(texture.blob)));
                      }),
                      texture.error);
            EXPECT_LT(peak_resident_bytes() - before, nearBaseline) << texture.path;
        }
    });
}

TEST(HostileTextures, TheMainThreadRefusesThemNearTheMemoryBaseline)
{
    run_in_fresh_process([] {
        install_asset_record_model();
        utils::set_as_main_thread();
        const auto textures = hostile_textures();
        DataFolder folder;
        write_folder(folder, textures);
        folder.pin();
        asset_cache::init();
        for (const HostileTexture& texture : textures) {
            const int64_t before = peak_resident_bytes();
            EXPECT_EQ(message_of([&] { asset_cache::get<TextureProxy>(texture.path); }), texture.error);
            EXPECT_LT(peak_resident_bytes() - before, nearBaseline) << texture.path;
        }
    });
}

TEST(HostileTextures, TheBackgroundLoadRefusesATextureOverTheMaximumBeforeReadingItsContent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            install_asset_record_model();
            utils::set_as_main_thread();
            const auto textures = hostile_textures();
            DataFolder folder;
            write_folder(folder, textures);
            folder.pin();
            SteppedLoading& stepped = SteppedLoading::install();
            asset_cache::init();
            static int64_t before = 0;
            static std::string folderPath;
            before = peak_resident_bytes();
            folderPath = folder.path();
            utils::showErrorReportDelegate = [](const std::exception& error) {
                const bool near = peak_resident_bytes() - before < nearBaseline;
                std::filesystem::remove_all(folderPath);  // the process ends without destructors
                std::fprintf(stderr, "%s: %s\n", near ? "near the baseline" : "far above the baseline", error.what());
            };
            asset_cache::start_background_loading(Array<AssetId_s>{AssetId_s("Levels/a", type_of<TextRecord>())}, false);
            stepped.round();  // the loading thread reads the blob and ends the process
            std::exit(0);
        },
        testing::ExitedWithCode(utils::thread_crash_exit_code),
        "near the baseline: The content file declares [0-9]+ bytes, more than the 268435456 a texture may hold\\.");
}

TEST(HostileTextures, AValidTextureJustUnderTheMaximumCostsItsLevelOnceReadEitherWay)
{
#ifdef KEX_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer's shadow of written memory is several times the memory";
#endif
    const Bytes blob = raw_deflate_then_zeros(texture_head(nearWidth, nearHeight, nearLevelBytes), nearLevelBytes);
    const AssetId_s texture("Tex/near", type_of<TextureProxy>());
    const struct {
        const char* way;
        std::function<void(SteppedLoading&)> load;
    } ways[] = {
        {"on the main thread", [&](SteppedLoading&) { asset_cache::get<TextureProxy>(texture.assetPath); }},
        {"in the background",
         [&](SteppedLoading& stepped) {
             asset_cache::start_background_loading(Array<AssetId_s>{AssetId_s("Levels/a", type_of<TextRecord>())}, false);
             stepped.run_until([] {
                 asset_cache::update_on_main_thread(false);
                 return asset_cache::background_loading_finished();
             });
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        run_in_fresh_process([&] {
            install_asset_record_model();
            utils::set_as_main_thread();
            DataFolder folder;
            folder.write_empty_texture_containers();
            folder.write_texture_blob(0, texture.assetPath.str(), blob);
            folder.write_bigfile({data_container::dependencies_entry({{"Levels/a", "TextRecord", {{texture.assetPath.str(), "TextureProxy"}}}})});
            folder.pin();
            SteppedLoading& stepped = SteppedLoading::install();
            asset_cache::init();
            const int64_t before = peak_resident_bytes();
            way.load(stepped);
            Object cached;
            ASSERT_TRUE(asset_cache::try_get_asset_object(texture, cached));
            EXPECT_EQ(unbox<std::shared_ptr<TextureProxy>>(cached)->Height(), nearHeight);
            EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), 0);
            EXPECT_LT(peak_resident_bytes() - before, written_allocation_cost(nearLevelBytes) + static_cast<int64_t>(blob.size()) + slack);
        });
    }
}
