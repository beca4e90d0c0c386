/*
 * Exercises the asset cache, which is shared by the whole process, against data folders built for
 * each test. An asset is identified by its path together with its type. Objects can be put in by
 * hand, loaded from content files on request, or read by init from the data container and the
 * texture containers. Because the cache outlives a test, the tests that call init do so in a fresh
 * process, where it starts empty. Failures are checked down to the text of the error where the
 * cache words it itself.
 */
#include "persistence/asset_cache.h"

#include "core/utils_threads.h"
#include "persistence/sprite_font_proxy.h"
#include "persistence/asset_dependency_cache_data.h"
#include "schema/asset_record_kinds.h"
#include "persistence/data_container_inflater.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "framework/content_manager.h"
#include "sound_engine/wwise.h"
#include "sound_engine/wwise_native.h"

#include "support/asset_test_records.h"
#include "support/thrown_message.h"
#include "support/data_folder_builder.h"
#include "support/fresh_process.h"
#include "support/xnb_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace test_support;
using data_container::dependencies_entry;
using data_container::record_entry;

namespace {

// A read may return fewer bytes than asked for, so only the n bytes received are appended and the
// loop goes on until a read returns 0 or less.
Bytes read_all(Stream& stream)
{
    Bytes out;
    uint8_t buffer[512];
    for (int32_t n; (n = stream.Read(buffer, 0, 512)) > 0;) out.insert(out.end(), buffer, buffer + n);
    return out;
}

// The size tells the tests which container a texture came from, and the seed changes its pixel
// pattern.
Bytes texture_of_size(int32_t width, int32_t height, uint8_t seed = 1)
{
    return fna::texture_content_file(fna::SurfaceFormat::Color, width, height,
                                     {level_pattern(fna::SurfaceFormat::Color, width, height, seed)});
}

const Type* character() { return type_of<CharacterData>(); }

std::shared_ptr<TextRecord> text_record(const std::string& text)
{
    auto record = std::make_shared<TextRecord>();
    record->text = text;
    return record;
}

class AssetCacheTest : public testing::Test {
protected:
    // Runs before each test, so the first two calls have to bear being repeated in one process.
    // Pinning makes this test's folder the one the cache reads.
    void SetUp() override
    {
        install_asset_record_model();
        utils::set_as_main_thread();
        folder.pin();
    }
    DataFolder folder;
};

// A data folder with a data asset container and three texture containers,
// read by init.
void write_standard_folder(const DataFolder& folder)
{
    // Holds the conflicts init has to settle: two records at Texts/hero, and two dependency
    // entries for Characters/hero. The dependencies also stand ahead of records they name, so init
    // cannot count on having seen those. Texts/one is listed only in the second dependency list.
    folder.write_bigfile({
        record_entry("Texts/hero", box(text_record("h1"))),
        record_entry("Root/a", box(std::make_shared<RootRecord>())),
        dependencies_entry({{"Characters/hero", "CharacterData", {{"Sprites/hero", "AnimatedSpriteData"}, {"Tex/a", "TextureProxy"}}},
                            {"Characters/hero", "CharacterData", {{"Tex/b", "TextureProxy"}}}},
                           {{"Texts/one", "TextRecord", {{"Sound/bank", "Wwise+SoundBankDummyAsset"}}}}),
        record_entry("Texts/hero", box(text_record("h2"))),
        record_entry("Texts/one", box(text_record("l"))),
        record_entry("Characters/hero", box(std::make_shared<CharacterData>())),
    });
    folder.write_texture_container(0, {{"Tex/a", texture_of_size(2, 2, 1)}});
    // Tex/a is listed here a second time with another width, 3 instead of 2, so a lookup that took
    // the later table would show.
    folder.write_texture_container(1, {{"Tex/a", texture_of_size(3, 3, 2)}, {"Tex/b", texture_of_size(4, 4, 3)}});
    folder.write_texture_container(2, {{"Tex/c", texture_of_size(5, 5, 4)}});
}

}  // namespace

// The version counts calls, not changes, so anything that watches it may see a new number with the
// same contents.
TEST_F(AssetCacheTest, AddRemoveAndReplaceAlwaysRaiseTheVersion)
{
    const AssetId_s id("Table/a", character());
    const Object first = box(std::make_shared<CharacterData>());
    const uint32_t start = asset_cache::get_assetByIdVersion();
    asset_cache::add_asset_object(id, first);
    asset_cache::add_asset_object(id, box(std::make_shared<CharacterData>()));
    // Both adds count, although the second finds the id taken and leaves the first object in
    // place.
    EXPECT_EQ(asset_cache::get_assetByIdVersion(), start + 2);
    Object found;
    ASSERT_TRUE(asset_cache::try_get_asset_object(id, found));
    EXPECT_TRUE(found.same_instance(first));

    // The twins taking path and type name the same identity.
    Object twin;
    ASSERT_TRUE(asset_cache::try_get_asset_object("Table/a", character(), twin));
    EXPECT_TRUE(twin.same_instance(first));
    asset_cache::remove_asset_object(id);
    // The asset is already gone, yet this call counts too.
    asset_cache::remove_asset_object("Table/a", character());
    // Replacing does not add: the id is not in the cache and stays out of it. With the two removes
    // that makes 5 calls in all.
    asset_cache::replace_asset_object(id, first);
    EXPECT_EQ(asset_cache::get_assetByIdVersion(), start + 5);
    EXPECT_FALSE(asset_cache::contains_asset(id));
    EXPECT_EQ(asset_cache::get_loading_state(id)->state, asset_cache::AssetLoadingStateEnum::none);
}

// The error depends on the kind of asset. A data record is never read on request, only a proxy has
// a content file to look for, and textures are searched in the texture containers.
TEST_F(AssetCacheTest, MissingAssetsRaiseTheCachesErrors)
{
    EXPECT_EQ(message_of([] { asset_cache::get<CharacterData>(std::string("Characters/x")); }),
              "Should not try to load Characters/x: CharacterData");
    EXPECT_EQ(message_of([] { asset_cache::get<CharacterData>(nullptr); }),
              "Trying to access null asset of type : CharacterData");
    EXPECT_EQ(message_of([] { asset_cache::get<ShaderProxy>(std::string("Shaders/none")); }),
              "Asset Stream not found Shaders/none of type ShaderProxy");
    EXPECT_EQ(message_of([] { asset_cache::get<TextureProxy>(std::string("Tex/none")); }),
              "Could not find texture Tex/none in any textures bigfile.");
    // A null path fails differently here than for the data record above, which has a message of
    // its own.
    EXPECT_THROW(asset_cache::get<ShaderProxy>(nullptr), NullReferenceException);
    // A path that climbs out of the data folder, or an absolute one as below, is refused as an
    // argument and not reported as a file that was not found.
    EXPECT_THROW(asset_cache::get<ShaderProxy>(std::string("../outside")), ArgumentException);
    EXPECT_THROW(asset_cache::get<SpriteFontProxy>(std::string("/etc/passwd")), ArgumentException);
    EXPECT_THROW(asset_cache::get_binary_file_name("a", character()), Exception);
    // This lookup reports an absent asset as null and does not throw.
    EXPECT_EQ(asset_cache::try_get_asset_in_cache<CharacterData>(std::string()), nullptr);
}

// The loading state has to fall back to none when a load throws. If it stayed in between, the
// second request could not start a new load after the file has been replaced.
TEST_F(AssetCacheTest, AFailedLoadLeavesTheAssetLoadableAgain)
{
    folder.write_xnb("Shaders/broken", {'X', 'N', 'B'}, true);
    const AssetId_s id("Shaders/broken", type_of<ShaderProxy>());
    EXPECT_THROW(asset_cache::get<ShaderProxy>(std::string("Shaders/broken")), Exception);
    EXPECT_EQ(asset_cache::get_loading_state(id)->state, asset_cache::AssetLoadingStateEnum::none);
    // Overwrites the same path, so only the file differs between the two requests.
    folder.write_xnb("Shaders/broken", fna::effect_content_file({1, 2}), true);
    EXPECT_NE(asset_cache::get<ShaderProxy>(std::string("Shaders/broken")), nullptr);
    EXPECT_EQ(asset_cache::get_loading_state(id)->state, asset_cache::AssetLoadingStateEnum::loaded);
}

TEST_F(AssetCacheTest, ShadersArePlainAndOtherContentFilesAreInflated)
{
    const Bytes shader = fna::effect_content_file({9, 8, 7});
    const Bytes font = fna::sprite_font_content_file(sample_sprite_font());
    // The last argument stores the file plain, as shaders are read. The font below is stored
    // deflated, and its stream must still give the original bytes.
    folder.write_xnb("Shaders/s", shader, true);
    folder.write_xnb("Fonts/f", font);
    // Filled by the call with the folder in which the asset was found.
    std::optional<std::string> dataFolder;
    auto shaderStream = asset_cache::get_asset_stream("Shaders/s", type_of<ShaderProxy>(), dataFolder);
    EXPECT_EQ(read_all(*shaderStream), shader);
    EXPECT_EQ(dataFolder, folder.path());
    auto fontStream = asset_cache::get_asset_stream("Fonts/f", type_of<SpriteFontProxy>(), dataFolder);
    EXPECT_EQ(read_all(*fontStream), font);
    EXPECT_TRUE(asset_cache::bin_asset_exists(std::string("Fonts/f"), type_of<SpriteFontProxy>()));
    EXPECT_FALSE(asset_cache::asset_exists(std::string(""), type_of<SpriteFontProxy>()));
    EXPECT_FALSE(asset_cache::asset_exists(std::string("Fonts/g"), type_of<SpriteFontProxy>()));
}

// A default comes from a file named after the type when there is one, and is otherwise a new empty
// proxy. Either way later requests return the same instance.
TEST_F(AssetCacheTest, TheDefaultFontIsLoadedOnceAndDefaultRecordsAreCreated)
{
    folder.write_xnb("Default/SpriteFontProxy", fna::sprite_font_content_file(sample_sprite_font()));
    const auto font = asset_cache::get_default<SpriteFontProxy>();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->SpriteFont(), nullptr);
    // With the file gone, the next request can only be answered from memory.
    std::filesystem::remove(folder.path() + "/Default/SpriteFontProxy.xnb");
    EXPECT_EQ(asset_cache::get_default<SpriteFontProxy>(), font);

    // Without a default file: a new proxy, created once.
    const auto shader = asset_cache::get_default<ShaderProxy>();
    ASSERT_NE(shader, nullptr);
    // A proxy made without a file has no effect, so callers of the default must expect null here.
    EXPECT_EQ(shader->Effect(), nullptr);
    EXPECT_EQ(asset_cache::get_default<ShaderProxy>(), shader);

    // A data record kind: the file test applies the framework rule and fails.
    EXPECT_THROW(asset_cache::get_default<RootRecord>(), Exception);
}

TEST_F(AssetCacheTest, SoundBanksLoadByNameAndAreNeverCached)
{
    const Type* bank = type_of<Wwise::SoundBankDummyAsset>();
    asset_cache::load_asset(AssetId_s("music.bnk", bank), nullptr);
    asset_cache::unload("music.bnk", bank);
    const auto calls = Wwise::native_wwise_recorded_bank_calls();
    // Earlier calls may be on the record too, so only the last two are looked at; the check keeps
    // size() - 2 from wrapping round.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], (Wwise::RecordedBankCall{Wwise::RecordedBankCall::Kind::load, "Music.bnk"}));
    EXPECT_EQ(calls.back(), (Wwise::RecordedBankCall{Wwise::RecordedBankCall::Kind::unload, "Music.bnk"}));
    EXPECT_FALSE(asset_cache::contains_asset(AssetId_s("music.bnk", bank)));
}

TEST_F(AssetCacheTest, PathForms)
{
    // Lowers the case, strips the accents and turns spaces into underscores, while the slash
    // stays.
    EXPECT_EQ(asset_cache::convert_asset_path_to_standalone("Levels/Café Été"), "levels/cafe_ete");
    EXPECT_EQ(asset_cache::convert_asset_path_to_standalone("À ça"), "a_ca");
    std::optional<std::string> path = std::string("Sprites\\Fx\\spark");
    // Changes the string in place.
    asset_cache::check_path(path);
    EXPECT_EQ(path, "Sprites/Fx/spark");
    // The length is given because the text holds a zero byte, where a plain literal would end.
    // Both control characters are dropped.
    path = std::string("\n\0", 2);
    asset_cache::check_path(path);
    EXPECT_EQ(path, "");
    // Null stays null and does not become an empty path.
    path = std::nullopt;
    asset_cache::check_path(path);
    EXPECT_EQ(path, std::nullopt);

    // Only the file name is kept and joined to the data folder: Fonts/Sub/face.ttf gives face.ttf
    // directly in it. No such file is written, so the path is formed without needing one.
    const std::string expected = std::filesystem::absolute(folder.path() + "/face.ttf").lexically_normal().string();
    EXPECT_EQ(asset_cache::get_font_full_path_from_relative_path("Fonts/Sub/face.ttf"), expected);
    // Asked again, the same path must give the same answer.
    EXPECT_EQ(asset_cache::get_font_full_path_from_relative_path("Fonts/Sub/face.ttf"), expected);
    // The last part is "..", which is not a file name and would lead out of the folder.
    EXPECT_THROW(asset_cache::get_font_full_path_from_relative_path("Fonts/.."), ArgumentException);
}

// Amounts are whole millions, cut toward zero and grouped by thousands: 999999 gives 0 and
// -2500000 gives -2, not -3.
TEST(AssetCacheMemory, FormatsMillionsAndComputesTheReport)
{
    EXPECT_EQ(asset_cache::format_memory(1234567890), "1,234");
    EXPECT_EQ(asset_cache::format_memory(999999), "0");
    EXPECT_EQ(asset_cache::format_memory(-2500000), "-2");
    EXPECT_EQ(asset_cache::format_memory(int64_t{5} << 40), "5,497,558");

    asset_cache::MemoryFigures figures;
    figures.total = 900'000'000;
    figures.managed = 300'000'000;
    figures.textureStreams = 20'000'000;
    figures.textures = 250'000'000;
    figures.sound = 50'000'000;
    // The streams count as part of managed memory, so 300 - 20 = 280. Untracked is the total
    // without managed, textures and sound: 900 - 300 - 250 - 50 = 300. The last line adds the two,
    // 300 + 280 = 580.
    EXPECT_EQ(asset_cache::format_memory_trace(figures),
              "Total: 900\n"
              "Texture Loading Streams: 20\n"
              "Managed (no texture streams): 280\n"
              "Textures: 250\n"
              "Wwise: 50\n"
              "Untracked: 300\n"
              "Untracked+Managed (no texture streams): 580\n");
    const std::string live = asset_cache::get_memory_trace();
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the word.
    EXPECT_EQ(live.rfind("Total: ", 0), 0u);
    EXPECT_NE(live.rfind("Total: 0\n", 0), 0u);  // the process's own memory, not a constant
}

// The folder is written before the fresh process starts; everything that touches the cache happens
// inside it.
TEST_F(AssetCacheTest, InitReadsTheContainersAndDropsTheDependenciesRecord)
{
    write_standard_folder(folder);
    run_in_fresh_process([&] {
        // The pin made in SetUp belongs to the other process, so the folder is pinned again before
        // init looks for it.
        folder.pin();
        asset_cache::init();
        // The record is only a carrier: its lists go into the dependency tables and it is then
        // dropped from the cache.
        EXPECT_FALSE(asset_cache::contains_asset(std::string("dependencies"), type_of<AssetDependencyCacheData>()));
        EXPECT_EQ(asset_cache::get<TextRecord>("Texts/hero")->text, "h1");  // the first stays
        EXPECT_EQ(asset_cache::get<TextRecord>("Texts/one")->text, "l");
        EXPECT_NE(asset_cache::get<CharacterData>("Characters/hero"), nullptr);
        // The record holds its own path exactly once, so init must not pass it on twice.
        EXPECT_EQ(asset_cache::get<RootRecord>("Root/a")->modifiedPaths, (std::vector<String>{"Root/a"}));

        // A later entry for the same path replaces the earlier one.
        const auto hero = asset_cache::get_dependency_array("Characters/hero", character());
        // The later entry replaces the list and is not merged into it: Sprites/hero and Tex/a are
        // gone.
        ASSERT_EQ(hero.Length(), 1);
        EXPECT_EQ(hero[0], AssetId_s("Tex/b", type_of<TextureProxy>()));
        // Texts/one stands in the second list, which the plain lookup does not consult. It answers
        // with a null array, not an empty one; the lookup below does find the entry.
        EXPECT_TRUE(asset_cache::get_dependency_array("Texts/one", type_of<TextRecord>()).is_null());
        const auto level = asset_cache::get_dependency_array_ignore_no_dependency_attribute("Texts/one", type_of<TextRecord>());
        ASSERT_EQ(level.Length(), 1);
        EXPECT_EQ(level[0].type, type_of<Wwise::SoundBankDummyAsset>());
        EXPECT_TRUE(asset_cache::get_dependency_array("Tex/a", type_of<TextureProxy>()).is_null());

        // Textures come from the first table listing them.
        EXPECT_EQ(asset_cache::get<TextureProxy>(std::string("Tex/a"))->Width(), 2);
        EXPECT_EQ(asset_cache::get<TextureProxy>(std::string("Tex/c"))->Width(), 5);
        // 2 x 2 and 5 x 5 pixels at 4 bytes each, 116 in all. Tex/b is not counted: reading the
        // character that depends on it does not load it.
        EXPECT_EQ(asset_cache::get_TotalTextureMemory(), (4 + 25) * 4);

        // Unloading lowers the total; the next request loads it again.
        const auto before = asset_cache::get_assetByIdVersion();
        asset_cache::unload("Tex/c", type_of<TextureProxy>());
        // The 100 bytes of Tex/c are taken off, leaving the 16 of Tex/a.
        EXPECT_EQ(asset_cache::get_TotalTextureMemory(), 4 * 4);
        EXPECT_EQ(asset_cache::get_assetByIdVersion(), before + 1);
        EXPECT_EQ(asset_cache::get<TextureProxy>(std::string("Tex/c"))->Width(), 5);
        asset_cache::shutdown();
    });
}

// Each half needs a process of its own, because a failed init leaves behind what it had already
// put in the cache.
TEST_F(AssetCacheTest, InitFailsWithoutADependenciesRecordOrOnAnUnknownType)
{
    folder.write_empty_texture_containers();
    folder.write_bigfile({});
    run_in_fresh_process([&] {
        folder.pin();
        // The dependencies are asked for like any other data record, so their absence gives the
        // usual error for a record that is not in the cache.
        EXPECT_EQ(message_of([] { asset_cache::init(); }), "Should not try to load dependencies: AssetDependencyCacheData");
    });
    folder.write_bigfile({record_entry("Texts/ok", box(text_record("ok"))), {"Unknown", "x", {}}});
    run_in_fresh_process([&] {
        folder.pin();
        EXPECT_EQ(message_of([] { asset_cache::init(); }), "Can not find type Unknown");
        // Entries go in as they are read and are not taken back on failure, so the one before the
        // unknown type remains.
        EXPECT_TRUE(asset_cache::contains_asset("Texts/ok", type_of<TextRecord>()));
    });
}

TEST_F(AssetCacheTest, TheDependencyRecordIsReadByTheRecordModel)
{
    // An empty message is a record with two empty lists.
    const auto empty = unbox<std::shared_ptr<AssetDependencyCacheData>>(
        reflection::bin_deserialize(Array<uint8_t>(0), type_of<AssetDependencyCacheData>()));
    EXPECT_EQ(empty->dependencyList.Count(), 0);
    EXPECT_EQ(empty->dependencyIgnoreNoDependencyAttributeList.Count(), 0);

    // The first list holds names that resolve, the second a type that does not exist.
    const data_container::Entry entry = dependencies_entry(
        {{"Texts/a", "TextRecord", {{"Tex/a", "TextureProxy"}, {"Texts/b", "TextRecord"}}}}, {{"Texts/b", "Nope", {}}});
    const auto record = unbox<std::shared_ptr<AssetDependencyCacheData>>(
        reflection::bin_deserialize(entry.payload, type_of<AssetDependencyCacheData>()));
    // Type names are turned into types here, when the array is asked for; the order of the entries
    // is kept.
    const Array<AssetId_s> ids = record->dependencyList[0].get_id_array();
    ASSERT_EQ(ids.Length(), 2);
    EXPECT_EQ(ids[0], AssetId_s("Tex/a", type_of<TextureProxy>()));
    EXPECT_EQ(ids[1], AssetId_s("Texts/b", type_of<TextRecord>()));
    // A dependency entry without any gives an empty array, not null.
    EXPECT_EQ(AssetDependencyCacheData::Dependencies_s().get_id_array().Length(), 0);
    // The table is keyed by path, but the entry's own type is still looked up.
    EXPECT_EQ(message_of([&] { record->set_in_cache(); }), "Can not find type Nope");
    // The first list was entered before the second one threw, so a failed call leaves its part in
    // the tables.
    EXPECT_EQ(asset_cache::get_dependency_array("Texts/a", type_of<TextRecord>()).Length(), 2);
}

// A proxy stands for a content file, so what it holds at run time is not written out, and reading
// one back never fills it.
TEST_F(AssetCacheTest, ProxiesAreEmptyMessages)
{
    auto proxy = std::make_shared<TextureProxy>();
    proxy->texture = std::make_shared<fna::Texture2D>(platform_strict::contentManager.GraphicsDevice(), 2, 2, false,
                                                     fna::SurfaceFormat::Color);
    EXPECT_EQ(reflection::bin_serialize_to_memory(box(proxy)).Length(), 0);
    // Stored fields are skipped: a new proxy with nothing filled.
    const Array<uint8_t> fields{0x08, 0x05, 0x12, 0x01, 'a'};
    // The same bytes go to all three proxy types, and each must come back as exactly the type
    // asked for.
    for (const Type* type : {type_of<TextureProxy>(), type_of<ShaderProxy>(), type_of<SpriteFontProxy>()}) {
        const Object read = reflection::bin_deserialize(fields, type);
        ASSERT_FALSE(read.is_null());
        EXPECT_EQ(read.type(), type);
    }
    EXPECT_EQ(unbox<std::shared_ptr<TextureProxy>>(reflection::bin_deserialize(fields, type_of<TextureProxy>()))->Texture(),
              nullptr);
}
