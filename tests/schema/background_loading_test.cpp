/*
 * Drives the background loader of the asset cache in controlled steps, so that states, memory use
 * and sleeps can be checked at known points. A test writes a data folder with a dependency table,
 * then runs its body against it in a fresh process. From the given roots the loading thread walks
 * the dependencies and reads texture blobs, worker threads inflate them, and update_on_main_thread
 * uploads them, which frees room in the memory budget. A body therefore alternates upload steps
 * with rounds of the loading threads until background_loading_finished reports the end.
 */
#include "persistence/background_loading.h"

#include "core/binary_writer.h"
#include "core/exceptions.h"
#include "core/utils_threads.h"
#include "persistence/asset_cache.h"
#include "schema/asset_record_kinds.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "sound_engine/wwise_native.h"

#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/stepped_loading.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <stdexcept>

using namespace test_support;
using data_container::dependencies_entry;
using data_container::record_entry;
using asset_cache::AssetLoadingStateEnum;

namespace {

// The environment of the test running now (each runs in a fresh process).
SteppedLoading* stepped = nullptr;

Bytes small_texture(uint8_t seed)
{
    return fna::texture_content_file(fna::SurfaceFormat::Color, 4, 4, {level_pattern(fna::SurfaceFormat::Color, 4, 4, seed)});
}

// A texture whose blob does not shrink: its compressed size is about its size.
Bytes incompressible_texture(int32_t width, int32_t height, uint32_t seed)
{
    // The fixed seed gives the same bytes in each run, and a different seed for each texture keeps
    // the blobs distinct.
    std::mt19937 random(seed);
    // The Color format takes 4 bytes a pixel, so 512 x 512 makes 1 MiB. The tests rely on this to
    // work out how many textures fit the budget.
    Bytes pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (auto& b : pixels) b = static_cast<uint8_t>(random());
    return fna::texture_content_file(fna::SurfaceFormat::Color, width, height, {pixels});
}

// A texture whose blob is tiny beside its inflated size: one colour.
Bytes flat_texture(int32_t width, int32_t height, uint8_t value)
{
    return fna::texture_content_file(fna::SurfaceFormat::Color, width, height,
                                     {Bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, value)});
}

AssetId_s texture_id(const std::string& path)
{
    return AssetId_s(path, type_of<TextureProxy>());
}

AssetLoadingStateEnum state_of(const std::string& path)
{
    const auto state = asset_cache::get_loading_state(texture_id(path));
    // The loading threads change the state while the tests look at it, so it is read under its own
    // lock.
    std::lock_guard lock(state->lock);
    return state->state;
}

bool is_cached(const std::string& path)
{
    return asset_cache::contains_asset(texture_id(path));
}

// Runs frames (an upload step, then a round of the loading threads) until
// the load is finished; returns the number of frames.
int run_until_finished()
{
    // The upload step comes first in each frame, so a texture inflated in one round is uploaded in
    // the next frame at the earliest. The limit turns a load that is stuck into a failed test
    // instead of an endless loop.
    int frames = 0;
    while (!asset_cache::background_loading_finished()) {
        asset_cache::update_on_main_thread(false);
        stepped->round();
        if (++frames > 100000) throw std::runtime_error("background load never finished");
    }
    return frames;
}

Array<AssetId_s> roots(const std::string& path)
{
    // The root has the type TextRecord because level() stores its record under that type, and an
    // id matches only when both path and type agree.
    return Array<AssetId_s>{AssetId_s(path, type_of<TextRecord>())};
}

std::vector<std::string> paths(const std::string& prefix, int count)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) result.push_back(prefix + std::to_string(i));
    return result;
}

// A data record standing for a level, and a character record.
data_container::Entry level(const std::string& path)
{
    return record_entry(path, box(std::make_shared<TextRecord>()));
}

data_container::Entry character(const std::string& path)
{
    return record_entry(path, box(std::make_shared<CharacterData>()));
}

data_container::DependencyEntry level_of_textures(const std::string& level, const std::vector<std::string>& textures)
{
    // The owner and the dependencies are given by type name here. The owner is "TextRecord", so
    // this helper fits entries made with level().
    data_container::DependencyEntry entry{level, "TextRecord", {}};
    for (const auto& path : textures) entry.dependencies.emplace_back(path, "TextureProxy");
    return entry;
}

class BackgroundLoadingTest : public testing::Test {
protected:
    void SetUp() override
    {
        install_asset_record_model();
        // Marks the test thread as the main thread, since the bodies call the upload step and
        // request textures from it.
        utils::set_as_main_thread();
    }

    // Writes the folder, then in a fresh process reads it and runs the body.
    void run(const std::vector<data_container::Entry>& records, const std::vector<data_container::DependencyEntry>& dependencies,
             const std::function<void()>& body)
    {
        std::vector<data_container::Entry> entries = records;
        // The dependency table is one more entry of the same big file, added to a copy of the
        // records.
        entries.push_back(dependencies_entry(dependencies));
        folder.write_bigfile(entries);
        folder.write_empty_texture_containers();
        // A fresh process keeps cached assets, the cache version, settings and recorded sound
        // calls from leaking between tests. The folder is written before this point, so the body
        // only reads it.
        run_in_fresh_process([&] {
            folder.pin();
            // Must be set before the body runs, because run_until_finished and the bodies use the
            // pointer without a check.
            stepped = &SteppedLoading::install();
            asset_cache::init();
            body();
        });
    }

    DataFolder folder;
};

}  // namespace

TEST_F(BackgroundLoadingTest, WalksEachSharedAssetOnceSkipsPlayableSpritesAndLoadsEverythingNeeded)
{
    // The graph has assets with two owners: both characters need Tex/shared, and both the level
    // and the boss need sound/core. Tex/hero is reachable only through the sprites of the hero, so
    // it shows whether that branch was walked.
    folder.write_texture_container(0, {{"Tex/shared", small_texture(1)}, {"Tex/boss", small_texture(2)}});
    folder.write_texture_container(2, {{"Tex/hero", small_texture(3)}});
    folder.write_xnb("Shaders/s", fna::effect_content_file({1}), true);
    run({level("Levels/one"), character("Characters/hero"), character("Characters/boss")},
        {{"Levels/one", "TextRecord",
          {{"Characters/hero", "CharacterData"}, {"Characters/boss", "CharacterData"}, {"sound/core", "Wwise+SoundBankDummyAsset"},
           {"Shaders/s", "ShaderProxy"}}},
         {"Characters/hero", "CharacterData", {{"Sprites/hero", "AnimatedSpriteData"}, {"Tex/shared", "TextureProxy"}}},
         {"Characters/boss", "CharacterData",
          {{"Sprites/boss", "AnimatedSpriteData"}, {"Tex/shared", "TextureProxy"}, {"sound/core", "Wwise+SoundBankDummyAsset"}}},
         {"Sprites/hero", "AnimatedSpriteData", {{"Tex/hero", "TextureProxy"}}},
         {"Sprites/boss", "AnimatedSpriteData", {{"Tex/boss", "TextureProxy"}}}},
        [] {
            // The hook is a factory: it returns the predicate that the walk then asks about each
            // dependency. True means skip, and it is true here only for the animated sprites of
            // Characters/hero, so the hero's other dependency, Tex/shared, is still loaded.
            asset_cache::makeDependencySkip = [] {
                return [](const std::string& path, const Type* owner, const Type* dependency) {
                    return path == "Characters/hero" && owner == type_of<CharacterData>() &&
                           dependency == type_of<AnimatedSpriteData>();
                };
            };
            asset_cache::start_background_loading(roots("Levels/one"), false);
            EXPECT_TRUE(asset_cache::get_IsLoading());
            // The loading thread is looked up by name in the list of resident threads, before any
            // round has been run.
            bool listed = false;
            for (const Thread& thread : utils::get_resident_threads_snapshot())
                listed |= thread.Name() == std::optional<std::string>("main assets loading");
            EXPECT_TRUE(listed);
            run_until_finished();

            EXPECT_TRUE(is_cached("Tex/shared"));
            EXPECT_TRUE(is_cached("Tex/boss"));
            EXPECT_FALSE(is_cached("Tex/hero"));  // a playable character's sprites are not walked
            EXPECT_TRUE(asset_cache::contains_asset("Shaders/s", type_of<ShaderProxy>()));
            // The dependency is written "sound/core" but the bank is loaded as "Sound/core". Two
            // owners ask for it, so a count of 1 shows that it was queued once.
            int bankLoads = 0;
            for (const auto& call : Wwise::native_wwise_recorded_bank_calls())
                bankLoads += call.kind == Wwise::RecordedBankCall::Kind::load && call.bankName == "Sound/core";
            EXPECT_EQ(bankLoads, 1);

            // Everything is cached now: a second load queues nothing and ends.
            asset_cache::start_background_loading(roots("Levels/one"), false);
            run_until_finished();
            asset_cache::update_on_main_thread(false);
            EXPECT_FALSE(asset_cache::get_IsLoading());
            EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), 0);
        });
}

TEST_F(BackgroundLoadingTest, UnloadsCachedTexturesThatTheNewRootsDoNotNeed)
{
    folder.write_texture_container(0, {{"Tex/a", small_texture(1)}, {"Tex/old", small_texture(2)}});
    run({level("Levels/a")}, {level_of_textures("Levels/a", {"Tex/a"})}, [] {
        // Loads the texture by a direct request. No entry of the dependency table names it, so the
        // new roots have no need of it.
        asset_cache::get<TextureProxy>(std::string("Tex/old"));
        // With unloading off, a load leaves assets outside its roots alone; the same load is
        // repeated below with unloading on.
        asset_cache::set_unloadAssetsNotInUse(false);
        asset_cache::start_background_loading(roots("Levels/a"), false);
        run_until_finished();
        EXPECT_TRUE(is_cached("Tex/old"));

        asset_cache::set_unloadAssetsNotInUse(true);
        const uint32_t before = asset_cache::get_assetByIdVersion();
        asset_cache::start_background_loading(roots("Levels/a"), false);
        run_until_finished();
        EXPECT_FALSE(is_cached("Tex/old"));
        EXPECT_TRUE(is_cached("Tex/a"));
        // One raise for the removal and one for the unload pass.
        EXPECT_EQ(asset_cache::get_assetByIdVersion(), before + 2);
        // Only Tex/a is left: 4 x 4 pixels of 4 bytes are 64 bytes, so the removal also took the
        // old texture out of the total.
        EXPECT_EQ(asset_cache::get_TotalTextureMemory(), 4 * 4 * 4);
    });
}

TEST_F(BackgroundLoadingTest, UploadsOneTexturePerFrameOrUntil33MillisecondsHavePassed)
{
    const auto textures = paths("Tex/t", 10);
    std::vector<asset_cache::TextureEntry> entries;
    for (size_t i = 0; i < textures.size(); ++i) entries.push_back({textures[i], small_texture(static_cast<uint8_t>(i))});
    folder.write_texture_container(0, entries);
    run({level("Levels/a")}, {level_of_textures("Levels/a", textures)}, [&] {
        asset_cache::start_background_loading(roots("Levels/a"), false);
        // Waits until every texture is inflated and none is uploaded. From here on, the number of
        // cached textures depends on the upload steps alone, because no further rounds are run.
        stepped->run_until([&] {
            for (const auto& path : textures)
                if (state_of(path) != AssetLoadingStateEnum::textureWaitInMemory) return false;
            return true;
        });
        auto loaded = [&] {
            int count = 0;
            for (const auto& path : textures) count += is_cached(path);
            return count;
        };
        // With the default setting, one step uploads one texture, however many are waiting.
        asset_cache::update_on_main_thread(false);
        EXPECT_EQ(loaded(), 1);
        asset_cache::update_on_main_thread(false);
        EXPECT_EQ(loaded(), 2);

        // Each reading of the clock advances it by 10 ms: checks at 10, 20
        // and 30 ms continue, the one at 40 ms stops.
        asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
        stepped->set_advance_per_reading(10);
        asset_cache::update_on_main_thread(false);
        // Two were loaded before. This step uploads four more, one before each of the checks at
        // 10, 20, 30 and 40 ms, which makes 6.
        EXPECT_EQ(loaded(), 6);
        // Stops the clock from moving by itself again, so the remaining textures go back to one
        // per step.
        stepped->set_advance_per_reading(0);
        asset_cache::set_canLoadMoreThanOneTexturePerFrame(false);
        run_until_finished();
        EXPECT_EQ(loaded(), 10);
        EXPECT_EQ(state_of(textures[0]), AssetLoadingStateEnum::loaded);
    });
}

TEST_F(BackgroundLoadingTest, KeepsTextureDataInFlightWithinTheBudget)
{
    // Four blobs of a few KB that inflate to 3 MB each: the budget counts the
    // inflated size, so two fit and the third must wait for uploads.
    const auto textures = paths("Tex/big", 4);
    std::vector<asset_cache::TextureEntry> entries;
    // 1024 x 768 pixels of 4 bytes are 3 MiB. Two come to 6 MiB and fit, while a third would bring
    // the total to 9 MiB and go over.
    for (size_t i = 0; i < textures.size(); ++i) entries.push_back({textures[i], flat_texture(1024, 768, static_cast<uint8_t>(i))});
    folder.write_texture_container(1, entries);
    run({level("Levels/a")}, {level_of_textures("Levels/a", textures)}, [&] {
        const auto states = [&] {
            std::vector<AssetLoadingStateEnum> result;
            for (const auto& path : textures) result.push_back(state_of(path));
            return result;
        };
        using enum AssetLoadingStateEnum;
        asset_cache::start_background_loading(roots("Levels/a"), false);

        // The loading thread walks, starts the workers, reads two blobs,
        // reads the third and waits with it for room for its inflated file.
        stepped->round();
        // The third texture already counts as being read while the loading thread waits for room.
        // The fourth is still untouched, because one thread reads them in order.
        EXPECT_EQ(states(), (std::vector{textureDiskToMemory, textureDiskToMemory, textureDiskToMemory, none}));
        EXPECT_EQ(stepped->sleeps_of("main assets loading"), 1);

        // The first worker inflates both; the second finds nothing and polls.
        stepped->round();
        // Inflating frees no room: the two finished textures stay counted until they are uploaded,
        // so the third still waits.
        EXPECT_EQ(states(), (std::vector{textureWaitInMemory, textureWaitInMemory, textureDiskToMemory, none}));
        EXPECT_EQ(stepped->sleeps_of("texture decompression thread 1"), 1);
        EXPECT_LE(asset_cache::get_textureLoadingUsedMemory(), asset_cache::textureLoadingMemoryBudget);
        // Two inflated textures take 6 MiB, so the lower bound shows that the budget counts them
        // at full size and not at the few KB of their blobs.
        EXPECT_GE(asset_cache::get_TextureLoadingUsedMo(), 5);

        // Each upload makes room for the next blob.
        int64_t most = 0;
        // The loop is written out instead of calling run_until_finished so that memory use can be
        // sampled after each round, when new blobs may have been taken in.
        while (!asset_cache::background_loading_finished()) {
            asset_cache::update_on_main_thread(false);
            stepped->round();
            most = std::max(most, asset_cache::get_textureLoadingUsedMemory());
        }
        EXPECT_LE(most, asset_cache::textureLoadingMemoryBudget);
        // After 500 sleeps a waiting reader gives up and goes over the budget, so staying below
        // that number shows that room was made by uploads.
        EXPECT_LT(stepped->sleeps_of("main assets loading"), 500);  // never locked up
        EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), 0);
        for (const auto& path : textures) EXPECT_TRUE(is_cached(path)) << path;
    });
}

TEST_F(BackgroundLoadingTest, ATextureLargerThanTheBudgetLoadsAloneWithoutLockingUp)
{
    // 12 MiB once inflated, from a blob of a few KB; a small texture behind it.
    folder.write_texture_container(0, {{"Tex/huge", flat_texture(2048, 1536, 1)}, {"Tex/small", small_texture(2)}});
    run({level("Levels/a")}, {level_of_textures("Levels/a", {"Tex/huge", "Tex/small"})}, [] {
        // Standard output is captured because a reader that gives up waiting announces it there.
        testing::internal::CaptureStdout();
        asset_cache::start_background_loading(roots("Levels/a"), false);
        stepped->round();
        // Counted at its inflated size though that is over the budget; the
        // small one, read next, waits for room.
        EXPECT_GT(asset_cache::get_textureLoadingUsedMemory(), int64_t{2048} * 1536 * 4);
        EXPECT_EQ(state_of("Tex/small"), AssetLoadingStateEnum::textureDiskToMemory);
        EXPECT_EQ(stepped->sleeps_of("main assets loading"), 1);

        run_until_finished();
        // The huge texture was let in because nothing else was in flight, and the small one
        // followed after its upload, so no reader had to give up.
        EXPECT_EQ(testing::internal::GetCapturedStdout().find("LOCKED UP"), std::string::npos);
        EXPECT_TRUE(is_cached("Tex/huge"));
        EXPECT_TRUE(is_cached("Tex/small"));
        EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), 0);
    });
}

TEST_F(BackgroundLoadingTest, ABlobOfExactlyTheBudgetIsReadWithoutWaitingAndALargerOneGivesUp)
{
    // The table is written by hand to get exact sizes: a path, a 64-bit 0 and the blob size for
    // each entry. One size equals the budget and the other is one byte over.
    BinaryWriter table;
    table.string("Tex/exact").int64(0).int32(asset_cache::textureLoadingMemoryBudget);
    table.string("Tex/over").int64(0).int32(asset_cache::textureLoadingMemoryBudget + 1);
    folder.write_file("texture_table", table.bytes);
    // The file is as long as the larger of the two blobs, so both sizes can be read in full.
    folder.write_file("textures", Bytes(asset_cache::textureLoadingMemoryBudget + 1, 0));
    run({}, {}, [] {
        // Exactly the budget is still allowed: the limit is passed only by a total above it.
        EXPECT_EQ(asset_cache::read_texture_data_from_bigfile("Tex/exact", true).Length(), asset_cache::textureLoadingMemoryBudget);
        EXPECT_EQ(stepped->sleeps(), 0);
        // Nothing uploads the data in this test, so the first blob stays counted and leaves no
        // room for the second.
        EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), asset_cache::textureLoadingMemoryBudget);

        testing::internal::CaptureStdout();
        asset_cache::read_texture_data_from_bigfile("Tex/over", true);
        // The figure is the memory in use plus the new blob. With a budget of 8388608 bytes that
        // is 8388608 + 8388609 = 16777217.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "TEXTURE BUDGET IS LOCKED UP: 16777217\n");
        // The wait is bounded: after 500 sleeps the read goes ahead over the budget instead of
        // blocking its thread forever.
        EXPECT_EQ(stepped->sleeps(), 500);

        // Both entries were written with the same 64-bit 0 and compare as equal, although their
        // paths and sizes differ. A path that is not in the table throws.
        EXPECT_EQ(asset_cache::texture_path_compare("Tex/exact", "Tex/over"), 0);
        EXPECT_THROW(asset_cache::texture_path_compare("Tex/exact", "Tex/none"), Exception);
    });
}

TEST_F(BackgroundLoadingTest, AnInterruptionDrainsWhatWasReadAndALaterLoadTakesTheRest)
{
    const auto textures = paths("Tex/m", 16);
    std::vector<asset_cache::TextureEntry> entries;
    // Each texture is 1 MiB and the sixteen together are well over the budget, so the reader must
    // stop partway and the interruption finds some read and some not.
    for (size_t i = 0; i < textures.size(); ++i) entries.push_back({textures[i], incompressible_texture(512, 512, static_cast<uint32_t>(i))});
    folder.write_texture_container(0, entries);
    run({level("Levels/a")}, {level_of_textures("Levels/a", textures)}, [&] {
        asset_cache::start_background_loading(roots("Levels/a"), false);
        stepped->round();  // reading, throttled by the budget
        ASSERT_EQ(stepped->sleeps_of("main assets loading"), 1);
        // Returns only after the queues are drained, so the checks that follow need no further
        // rounds.
        asset_cache::active_wait_interrupt_background_loading();

        EXPECT_TRUE(asset_cache::background_loading_finished());
        EXPECT_EQ(asset_cache::get_textureLoadingUsedMemory(), 0);
        int cached = 0;
        for (const auto& path : textures) {
            const auto state = state_of(path);
            // No texture may be left halfway. One still marked as being read would not be picked
            // up again by the later load.
            EXPECT_TRUE(state == AssetLoadingStateEnum::none || state == AssetLoadingStateEnum::loaded) << path;
            EXPECT_EQ(is_cached(path), state == AssetLoadingStateEnum::loaded) << path;
            cached += is_cached(path);
        }
        // At least one texture had been read before the interruption and at least one had not; the
        // exact number is left open.
        EXPECT_GT(cached, 0);
        EXPECT_LT(cached, 16);

        // The textures that went back to none are queued again, while the loaded ones are already
        // in the cache.
        asset_cache::start_background_loading(roots("Levels/a"), false);
        run_until_finished();
        for (const auto& path : textures) EXPECT_TRUE(is_cached(path)) << path;
    });
}

TEST_F(BackgroundLoadingTest, AMainThreadRequestDuringABackgroundReadGetsTheOneUploadedTexture)
{
    const auto textures = paths("Tex/r", 6);
    std::vector<asset_cache::TextureEntry> entries;
    for (size_t i = 0; i < textures.size(); ++i) entries.push_back({textures[i], incompressible_texture(1024, 512, static_cast<uint32_t>(i))});
    folder.write_texture_container(0, entries);
    run({level("Levels/a")}, {level_of_textures("Levels/a", textures)}, [&] {
        asset_cache::start_background_loading(roots("Levels/a"), false);
        stepped->round();
        // The request has to arrive while the texture is read but not yet inflated or uploaded;
        // otherwise it would not test the wait.
        ASSERT_EQ(state_of(textures[0]), AssetLoadingStateEnum::textureDiskToMemory);
        const auto texture = asset_cache::get<TextureProxy>(textures[0]);  // waits, keeping the queues moving
        EXPECT_EQ(state_of(textures[0]), AssetLoadingStateEnum::loaded);
        run_until_finished();
        // The same proxy is returned after the load ends, so the background load did not replace
        // the texture that the request got.
        EXPECT_EQ(asset_cache::get<TextureProxy>(textures[0]), texture);
        // Six textures of 2 MiB make 12582912 bytes. A second upload of the requested one would
        // raise the total.
        EXPECT_EQ(asset_cache::get_TotalTextureMemory(), int64_t{6} * 1024 * 512 * 4);
    });
}

// A shader whose file is missing raises its error on the upload step that
// meets it, once: the next steps (shutting the loading thread down runs them
// too) go on with the rest instead of raising it again.
TEST_F(BackgroundLoadingTest, AShaderThatFailsToLoadRaisesOnceAndTheRestStillLoad)
{
    folder.write_xnb("Shaders/present", fna::effect_content_file({1}), true);
    // The missing shader is listed before the present one, so the failure comes while there is
    // still work to do.
    run({level("Levels/one")},
        {{"Levels/one", "TextRecord", {{"Shaders/missing", "ShaderProxy"}, {"Shaders/present", "ShaderProxy"}}}},
        [] {
            asset_cache::start_background_loading(roots("Levels/one"), false);
            int raised = 0;
            // The frames are run by hand because run_until_finished would let the exception
            // escape. The frame limit keeps a load that never ends from hanging the test.
            for (int frame = 0; frame < 1000 && !asset_cache::background_loading_finished(); ++frame) {
                try {
                    asset_cache::update_on_main_thread(false);
                } catch (const Exception&) {
                    ++raised;
                }
                // The round runs after a failed upload step too, so the loading thread can go on
                // to its end.
                stepped->round();
            }
            // Further steps after the end must stay quiet: a failed shader left in the queue would
            // raise its error again here.
            for (int frame = 0; frame < 3; ++frame) EXPECT_NO_THROW(asset_cache::update_on_main_thread(false));
            EXPECT_EQ(raised, 1);
            EXPECT_TRUE(asset_cache::contains_asset("Shaders/present", type_of<ShaderProxy>()));
            EXPECT_FALSE(asset_cache::contains_asset("Shaders/missing", type_of<ShaderProxy>()));
        });
}
