/*
 * Checks how an asset reference resolves its path through the asset cache and when it keeps or
 * drops the object it found. A successful get() leaves the object in strongRef and the cache
 * version in version, and the cache is not asked again while the two versions agree. Setting a
 * different path drops the object, and a reference-or-inline value asks its inline record before
 * its reference. The cache outlives a single test, so the tests that fill it use distinct paths.
 */
#include "persistence/asset_ref.h"

#include "schema/asset_record_kinds.h"
#include "sound_engine/wwise.h"
#include "support/asset_test_records.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class AssetRefTest : public testing::Test {
protected:
    void SetUp() override { install_asset_record_model(); }

    static std::shared_ptr<CharacterData> cache_character(const std::string& path)
    {
        auto record = std::make_shared<CharacterData>();
        asset_cache::add_asset_object(AssetId_s(path, type_of<CharacterData>()), box(record));
        return record;
    }
};

}  // namespace

TEST_F(AssetRefTest, AssetIdComparesPathOrdinallyAndTypeByIdentity)
{
    const Type* character = type_of<CharacterData>();
    const Type* level = type_of<TextRecord>();
    EXPECT_EQ(AssetId_s("a", character), AssetId_s("a", character));
    EXPECT_NE(AssetId_s("a", character), AssetId_s("A", character));
    EXPECT_NE(AssetId_s("a", character), AssetId_s("a", level));
    EXPECT_TRUE(AssetId_s("a", character).Equals(box(AssetId_s("a", character))));
    EXPECT_FALSE(AssetId_s("a", character).Equals(box(String("a"))));
    EXPECT_FALSE(AssetId_s("a", character).Equals(Object()));
    // An id keeps a null path apart from an empty one, unlike a reference, which reports both as
    // empty.
    EXPECT_NE(AssetId_s(nullptr, character), AssetId_s("", character));
    EXPECT_EQ(AssetId_s(nullptr, character), AssetId_s(nullptr, character));
    EXPECT_EQ(AssetId_s("Characters/hero", character).ToString(), "Characters/hero: CharacterData");
    // A null path prints as nothing before the colon, and a nested type prints without the name of
    // its outer class.
    EXPECT_EQ(AssetId_s(nullptr, type_of<Wwise::SoundBankDummyAsset>()).ToString(), ": SoundBankDummyAsset");
    EXPECT_EQ(std::hash<AssetId_s>()(AssetId_s("a", character)), std::hash<AssetId_s>()(AssetId_s("a", character)));
    // Equality accepts a null path but hashing does not, so such an id cannot serve as a key in a
    // hashed container.
    EXPECT_THROW(AssetId_s(nullptr, character).GetHashCode(), NullReferenceException);
}

TEST_F(AssetRefTest, BlankReferences)
{
    AssetRef_s<CharacterData> none;
    EXPECT_EQ(none.Path(), "");
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Name(), "none");
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(none.AssetId(), AssetId_s("", type_of<CharacterData>()));
    // With no path at all, the strict form reports a null asset. The plain get() above returns
    // null instead.
    EXPECT_EQ(message_of([&] { none.get_strict(); }), "Trying to access null asset of type : CharacterData");

    AssetRef_s<CharacterData> spaces("   ");
    EXPECT_TRUE(spaces.IsNull());
    EXPECT_EQ(spaces.get(), nullptr);
    // Blank paths count as null for get(), but get_strict() goes on to the load and reports the
    // path as it stands: one space of the message plus the three of the path.
    EXPECT_EQ(message_of([&] { spaces.get_strict(); }), "Should not try to load    : CharacterData");
    // A path that is not blank and cannot be found throws even from plain get(); null is returned
    // for blank paths.
    EXPECT_EQ(message_of([] { AssetRef_s<CharacterData>("Characters/nobody").get(); }),
              "Should not try to load Characters/nobody: CharacterData");
}

TEST_F(AssetRefTest, NamesAndTextForms)
{
    EXPECT_EQ(AssetRef_s<CharacterData>("Sprites/Fx/spark").Name(), "spark");
    EXPECT_EQ(AssetRef_s<CharacterData>("spark").Name(), "spark");
    // The name is whatever follows the last slash, which is nothing when the path ends in one.
    EXPECT_EQ(AssetRef_s<CharacterData>("Sprites/").Name(), "");
    EXPECT_EQ(AssetRef_s<CharacterData>("a/b").ToString(), "a/b");
    EXPECT_TRUE(AssetRef_s<CharacterData>().yaml_serialize().is_null());

    Array<AssetRef_s<CharacterData>> refs{AssetRef_s<CharacterData>("a"), AssetRef_s<CharacterData>()};
    EXPECT_TRUE(utils::contains(refs, "a"));
    // The second element has no path and matches the empty text, because the search compares what
    // Path() returns.
    EXPECT_TRUE(utils::contains(refs, ""));
    EXPECT_FALSE(utils::contains(refs, "A"));
    EXPECT_FALSE(utils::contains(Array<AssetRef_s<CharacterData>>(), ""));
}

TEST_F(AssetRefTest, ReResolvesWheneverTheCacheVersionChanges)
{
    // Paths of its own: the cache keeps what other tests of the process added.
    const auto first = cache_character("Refs/reresolved");
    AssetRef_s<CharacterData> ref("Refs/reresolved");
    EXPECT_EQ(ref.get(), first);
    EXPECT_EQ(ref.version, asset_cache::get_assetByIdVersion());

    // No change: the cached object is returned without asking the cache.
    ref.strongRef = std::make_shared<CharacterData>();
    const auto held = ref.strongRef;
    EXPECT_EQ(ref.get(), held);

    // Any change, even of an unrelated asset, makes it resolve again.
    cache_character("Refs/reresolved-unrelated");
    // Adding the other asset raised the cache version, so the planted object is given up for the
    // one stored under the path.
    EXPECT_EQ(ref.get(), first);
    const auto second = std::make_shared<CharacterData>();
    asset_cache::replace_asset_object(AssetId_s("Refs/reresolved", type_of<CharacterData>()), box(second));
    EXPECT_EQ(ref.get(), second);

    // A copy carries the object and version; release and nullify keep the version.
    AssetRef_s<CharacterData> copy = ref;
    EXPECT_EQ(copy.strongRef, second);
    // release() drops the object but keeps the path, so the reference can resolve again; nullify()
    // clears the path as well.
    copy.release();
    EXPECT_EQ(copy.strongRef, nullptr);
    EXPECT_EQ(copy.Path(), "Refs/reresolved");
    copy.nullify();
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(copy.version, ref.version);
}

TEST_F(AssetRefTest, SettingThePathDropsTheObjectOnlyWhenThePathChanges)
{
    cache_character("Refs/a");
    AssetRef_s<CharacterData> ref("Refs/a");
    ref.preload();
    ASSERT_NE(ref.strongRef, nullptr);
    const uint32_t version = ref.version;
    ref.set_Path("Refs/a");
    // Setting an equal path is not a change, so the resolved object stays.
    EXPECT_NE(ref.strongRef, nullptr);
    ref.set_Path("Refs/b");
    EXPECT_EQ(ref.strongRef, nullptr);
    EXPECT_EQ(ref.version, version);

    ref.set_Path("Refs/a");
    ref.preload();
    ref.yaml_deserialize("Refs/b");
    EXPECT_NE(ref.strongRef, nullptr);  // the text form stores the path only
}

TEST_F(AssetRefTest, RefOrInlinePrefersTheInlineRecord)
{
    const auto cached = cache_character("Refs/inline");
    auto inlineRecord = std::make_shared<CharacterData>();
    AssetRefOrInline_s<CharacterData> both = inlineRecord;
    both.set_Path("Refs/inline");
    EXPECT_EQ(both.Value(), inlineRecord);
    EXPECT_TRUE(both.IsNotNull());
    // Without the inline record, the value falls back to its reference and resolves the path
    // through the cache.
    both.asset = nullptr;
    EXPECT_EQ(both.Value(), cached);

    AssetRefOrInline_s<CharacterData> neither;
    EXPECT_TRUE(neither.IsNull());
    EXPECT_EQ(neither.ValueOrNull(), nullptr);
    EXPECT_EQ(neither.Value(), nullptr);
    EXPECT_EQ(neither.Path(), "");
}
