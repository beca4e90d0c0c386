// Texture blobs made to cost memory: a valid texture far larger than any the
// game needs, a small file followed by half a gigabyte, and the largest
// declaration with nothing behind it. Each is read the way the game reads it,
// in a fresh process, and the process's peak resident size must stay near
// where it was before the read.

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
constexpr int64_t nearBaseline = 16 * 1048576 + untouched_allocation_cost(raw_inflate::maxContentFileSize);
constexpr uint32_t halfGigabyte = 536870912;  // the level of a 16384 x 8192 Color texture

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
    };
}

// A data folder whose texture containers 0, 1 and 2 hold the hostile blobs.
void write_folder(DataFolder& folder, const std::vector<HostileTexture>& textures)
{
    for (size_t i = 0; i < textures.size(); ++i) folder.write_texture_blob(static_cast<int32_t>(i), textures[i].path, textures[i].blob);
    folder.write_bigfile({data_container::dependencies_entry({{"Levels/a", "TextRecord", {{textures[0].path, "TextureProxy"}}}})});
}

}  // namespace

TEST(HostileTextures, BlobsAreSmallWhateverTheyInflateTo)
{
    for (const HostileTexture& texture : hostile_textures()) EXPECT_LT(texture.blob.size(), 1048576u) << texture.path;
}

TEST(HostileTextures, TheInflaterRefusesThemOrKeepsTheirBufferUntouchedNearTheMemoryBaseline)
{
    run_in_fresh_process([] {
        const auto textures = hostile_textures();
        for (const HostileTexture& texture : textures) {
            const int64_t before = peak_resident_bytes();
            if (texture.path == "Tex/empty") {
                const auto stream = raw_inflate::inflate_content_file(to_array(texture.blob));
                EXPECT_EQ(stream->Capacity(), raw_inflate::maxContentFileSize);
                EXPECT_LT(stream->Length(), 1000);  // the header alone
            } else {
                EXPECT_EQ(message_of<IOException>([&] { raw_inflate::inflate_content_file(to_array(texture.blob)); }), texture.error);
            }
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
