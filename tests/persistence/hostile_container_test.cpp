// Compressed data made to cost memory: a stream that inflates far past the
// size it may reach, and a 64 MiB texture read the way the game reads it.
// Each runs in a fresh process; the growth of the peak resident size is what
// the read cost at its worst moment.

#include "core/binary_writer.h"
#include "core/utils_threads.h"
#include "framework/content_writer.h"
#include "persistence/asset_cache.h"
#include "persistence/data_container_writer.h"
#include "persistence/data_container_inflater.h"
#include "persistence/texture_proxy.h"

#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/peak_memory.h"
#include "support/thrown_message.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

constexpr int64_t mebibyte = 1048576;
constexpr int32_t payloadBytes = 64 * mebibyte;
// What the process may grow by besides the bytes that have to be held.
constexpr int64_t slack = 16 * mebibyte;

}  // namespace

TEST(HostileContainers, AStreamPastItsLimitIsRefusedBeforeItFillsTheReadersBuffer)
{
    run_in_fresh_process([] {
        const Bytes bomb = raw_deflate_then_zeros({}, 256 * mebibyte);
        constexpr int32_t size = 256 * mebibyte;
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);  // untouched until written
        RawInflateStream stream(memory_stream(bomb), mebibyte);
        const int64_t before = peak_resident_bytes();
        EXPECT_EQ(message_of<IOException>([&] {
                      for (int32_t done = 0; done < size;) done += stream.Read(buffer.get(), done, size - done);
                  }),
                  "Inflated data exceeds its declared size.");
        EXPECT_LT(peak_resident_bytes() - before, written_allocation_cost(mebibyte) + slack);
    });
}

TEST(HostileContainers, ATextureLevelIsReadOnceIntoTheTexture)
{
#ifdef KEX_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer's shadow of written memory is several times the memory";
#endif
    run_in_fresh_process([] {
        install_asset_record_model();
        utils::set_as_main_thread();
        // Built piece by piece: nothing this large is held before the read.
        BinaryWriter content;
        content.seven_bit(1).int32(static_cast<int32_t>(fna::SurfaceFormat::Color)).int32(4096).int32(4096).int32(1).uint32(payloadBytes);
        const size_t headSize = xnb_file({fna::texture2DReaderName}, content.bytes).size();
        const Bytes head = xnb_file({fna::texture2DReaderName}, content.bytes,
                                    {.declaredSize = static_cast<uint32_t>(headSize + payloadBytes)});
        DataFolder folder;
        folder.write_empty_texture_containers();
        folder.write_texture_blob(0, "Tex/large", raw_deflate_then_zeros(head, payloadBytes));
        folder.write_bigfile({data_container::dependencies_entry({})});
        folder.pin();
        asset_cache::init();
        const int64_t before = peak_resident_bytes();
        const auto proxy = asset_cache::get<TextureProxy>("Tex/large");
        EXPECT_EQ(proxy->Width(), 4096);
        // The texture's level alone: it is inflated into the buffer the
        // texture keeps.
        EXPECT_LT(peak_resident_bytes() - before, written_allocation_cost(payloadBytes) + slack);
    });
}
