// Asset references as records of the record model: their wire form and how
// reading merges into a present reference, their type names, copies,
// equality, default test and text dump, the untyped view, the text-form
// surrogate of a reference-or-inline member, and the rewrite of every
// reference to the standalone path form.
#include "persistence/asset_ref.h"

#include "schema/asset_record_kinds.h"
#include "schema/global_assets_data.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/text_dump.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include "persistence/type_definition.h"


// Carries one reference in each shape the tests need: a plain member, array elements, a
// reference-or-inline member, and child holders. The children make the type recursive, so a walk
// over references can be checked through a nested record.
class RefHolder {
public:
    AssetRef_s<CharacterData> single;
    Array<AssetRef_s<SpriteData>> sprites;
    AssetRefOrInline_s<TextRecord> inlined;
    List<std::shared_ptr<RefHolder>> children;
};
// The field numbers fix the tag bytes that the tests spell out. A length-delimited field has the
// tag number * 8 + 2, so field 5 gives 0x2A, field 6 gives 0x32 and field 7 gives 0x3A.
// Renumbering a field breaks the expected bytes.
KEX_CLASS(RefHolder,
    KEX_FIELD(5, single),
    KEX_FIELD(6, sprites),
    KEX_FIELD(7, inlined),
    KEX_FIELD(8, children),
    KEX_PROTO_ROOT)

namespace {

class AssetRefRecord : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        // RefHolder is declared here and not among the shared test records, so it needs its own
        // registration with both the reflection and the proto side.
        reflection::register_types<RefHolder>();
        register_proto_types<RefHolder>();
    }

    // Stores a new record in the asset cache under the path and the CharacterData type, and
    // returns it so that a test can compare by identity with what a reference resolves to.
    static std::shared_ptr<CharacterData> cache_character(const std::string& path)
    {
        auto record = std::make_shared<CharacterData>();
        asset_cache::add_asset_object(AssetId_s(path, type_of<CharacterData>()), box(record));
        return record;
    }
};

std::string dump(const Object& obj)
{
    std::ostringstream out;
    reflection::internal_text_serialize_to_file(out, obj, String(), "", true);
    return out.str();
}

}  // namespace

TEST_F(AssetRefRecord, WireFormAlwaysWritesTheReference)
{
    // In a new holder the sprites and children are null and write nothing. Field 5 becomes tag
    // 0x2A, length 2, then the path as field 1 with length 0 (0x0A 0x00). Field 7 wraps the same
    // two bytes twice, hence the lengths 4 and 2.
    auto holder = std::make_shared<RefHolder>();
    // The unset reference of field 5, and the reference-or-inline of field 7
    // with its reference and without an inline record.
    EXPECT_EQ(proto_write(holder), proto_bytes({0x2A, 0x02, 0x0A, 0x00, 0x3A, 0x04, 0x0A, 0x02, 0x0A, 0x00}));

    // The unset element sits between two set ones to show that it still takes its place on the
    // wire. If it were skipped, "c" would be read back at index 1.
    holder->sprites = Array<AssetRef_s<SpriteData>>{AssetRef_s<SpriteData>("a"), AssetRef_s<SpriteData>(), AssetRef_s<SpriteData>("c")};
    auto inlineRecord = std::make_shared<TextRecord>();
    inlineRecord->text = "t";
    holder->inlined = inlineRecord;
    // The length 9 of field 7 is the 4 bytes of the empty reference plus the 5 bytes of the
    // record: tag 0x12, length 3, then its text as 0x0A 0x01 't'.
    EXPECT_EQ(proto_write(holder), proto_bytes({0x2A, 0x02, 0x0A, 0x00,                    // single
                                                0x32, 0x03, 0x0A, 0x01, 'a',               // sprites[0]
                                                0x32, 0x02, 0x0A, 0x00,                    // sprites[1], unset
                                                0x32, 0x03, 0x0A, 0x01, 'c',               // sprites[2]
                                                0x3A, 0x09, 0x0A, 0x02, 0x0A, 0x00,        // inlined: empty reference,
                                                0x12, 0x03, 0x0A, 0x01, 't'}));            // then the record
}

TEST_F(AssetRefRecord, ReadingMergesIntoThePresentReference)
{
    const auto hero = cache_character("Refs/hero");
    auto holder = std::make_shared<RefHolder>();
    holder->single.set_Path("Refs/hero");
    // Resolving here fills strongRef, which gives the reads below a cached object to keep or to
    // drop.
    ASSERT_EQ(holder->single.get(), hero);

    // A sub-message without field 1 leaves the path and the cached object.
    proto_read(proto_bytes({0x2A, 0x00}), holder);
    EXPECT_EQ(holder->single.Path(), "Refs/hero");
    EXPECT_EQ(holder->single.strongRef, hero);
    // The same path keeps the cached object; another path drops it.
    proto_read(proto_bytes({0x2A, 0x0B, 0x0A, 0x09, 'R', 'e', 'f', 's', '/', 'h', 'e', 'r', 'o'}), holder);
    EXPECT_EQ(holder->single.strongRef, hero);
    // The outer length 3 covers 0x0A, the length 1 and the letter x, so the path changes from
    // "Refs/hero" to "x" and the object found for the old path no longer belongs to it.
    proto_read(proto_bytes({0x2A, 0x03, 0x0A, 0x01, 'x'}), holder);
    EXPECT_EQ(holder->single.Path(), "x");
    EXPECT_EQ(holder->single.strongRef, nullptr);
    // An empty path read into a missing one is stored.
    holder->single.nullify();
    proto_read(proto_bytes({0x2A, 0x02, 0x0A, 0x00}), holder);
    // Path() returns an empty text for a missing path too, so the path field itself has to be
    // checked to tell the two apart.
    EXPECT_FALSE(holder->single.path.is_null());

    // The inline record is read into the present one.
    auto present = std::make_shared<TextRecord>();
    // The message below does not mention data, so this byte survives only if the read merges into
    // the record instead of replacing it.
    present->data = Array<uint8_t>{9};
    holder->inlined = present;
    // The 5 bytes hold just field 2, the inline record, whose own field 1 is the text "t".
    proto_read(proto_bytes({0x3A, 0x05, 0x12, 0x03, 0x0A, 0x01, 't'}), holder);
    EXPECT_EQ(holder->inlined.asset, present);
    EXPECT_EQ(present->text, "t");
    EXPECT_EQ(present->data.Length(), 1);
}

TEST_F(AssetRefRecord, TheRecordModelSeesThePathAlone)
{
    EXPECT_EQ(type_of<AssetRef_s<CharacterData>>()->fullName, "AssetRef_s<CharacterData>");
    EXPECT_EQ(type_of<AssetRefOrInline_s<TextRecord>>()->fullName, "AssetRefOrInline_s<TextRecord>");
    EXPECT_EQ(reflection::get_display_name(type_of<AssetRef_s<SpriteData>>()), "<SpriteData>");
    const auto& members = reflection::get_member_array(type_of<AssetRef_s<CharacterData>>(), false);
    // The cached object and the version are not members of the record model. This is why the
    // clones, comparisons and dumps below take no notice of them.
    ASSERT_EQ(members.Length(), 1);
    EXPECT_EQ(members[0].Name(), "Path");

    // A copy holds the path only; a missing and an empty path are equal.
    cache_character("Refs/copy");
    AssetRef_s<CharacterData> resolved("Refs/copy");
    // Resolving first gives the clone an object and a version that it could wrongly take along.
    resolved.get();
    // A deep clone differs from a plain C++ copy of a reference, which keeps both the cached
    // object and the version.
    const AssetRef_s<CharacterData> copy = reflection::get_deep_clone(resolved);
    EXPECT_EQ(copy.Path(), "Refs/copy");
    EXPECT_EQ(copy.strongRef, nullptr);
    EXPECT_EQ(copy.version, 0u);
    EXPECT_TRUE(reflection::deep_equals(AssetRef_s<CharacterData>(), AssetRef_s<CharacterData>("")));
    EXPECT_FALSE(reflection::deep_equals(AssetRef_s<CharacterData>("a"), AssetRef_s<CharacterData>("A")));

    // The same for references held as members and elements of a record.
    auto first = std::make_shared<RefHolder>();
    // The plain assignment brings the cached object into the record, so the null strongRef checked
    // after the clone is the work of deep_clone.
    first->single = resolved;
    first->sprites = Array<AssetRef_s<SpriteData>>{AssetRef_s<SpriteData>(), AssetRef_s<SpriteData>("s")};
    const auto copied = reflection::deep_clone(first);
    EXPECT_EQ(copied->single.Path(), "Refs/copy");
    EXPECT_EQ(copied->single.strongRef, nullptr);
    EXPECT_FALSE(copied->sprites[0].path.is_null());  // as Path() gives it: empty
    EXPECT_TRUE(reflection::deep_equals(first, copied));
    auto second = std::make_shared<RefHolder>();
    second->single = AssetRef_s<CharacterData>(String(std::string("Refs/") + "copy"));  // a text of its own
    second->sprites = Array<AssetRef_s<SpriteData>>{AssetRef_s<SpriteData>(""), AssetRef_s<SpriteData>("s")};
    // The two records differ in ways that must not count: first has a cached object in single and
    // a missing path in sprites[0], while second has no object and an empty path there.
    EXPECT_TRUE(reflection::deep_equals(first, second));
    // A change of case in one array element is enough to make the records unequal, because paths
    // are compared by exact characters.
    second->sprites[1] = AssetRef_s<SpriteData>("S");
    EXPECT_FALSE(reflection::deep_equals(first, second));

    // Value paths reach the path through the reference's one member and
    // write the changed reference back into its record.
    auto holder = std::make_shared<RefHolder>();
    // The box holds the shared pointer, so the change lands in the same holder that is inspected
    // next.
    reflection::set_value_at_path(box(holder), "single.Path", box(String("Characters/hero")));
    EXPECT_EQ(holder->single.Path(), "Characters/hero");
    EXPECT_EQ(unbox<String>(reflection::get_value_at_path(box(holder), "inlined.assetRef.Path")), "");
    // A missing path is printed as an empty text, not as null, so the expected line keeps the
    // space after "Path:". Null arrays, lists and inline records are printed as null.
    EXPECT_EQ(dump(box(holder)),
              "!RefHolder\n"
              "  single: !AssetRef_s`1\n"
              "    Path: Characters/hero\n"
              "  sprites: null\n"
              "  inlined: !AssetRefOrInline_s`1\n"
              "    assetRef: !AssetRef_s`1\n"
              "      Path: \n"
              "    asset: null\n"
              "  children: null\n");
}

TEST_F(AssetRefRecord, ADefaultReferenceIsOneThatNamesTheSameAsset)
{
    using R = AssetRef_s<CharacterData>;
    // The default of this member is a blank reference, and a missing path and an empty one both
    // count as blank.
    const reflection::Member_s blankDefault = reflection::get_member_by_name(type_of<RefHolder>(), "single");
    EXPECT_TRUE(blankDefault.is_default_value(box(R())));
    EXPECT_TRUE(blankDefault.is_default_value(box(R(""))));
    EXPECT_FALSE(blankDefault.is_default_value(box(R("a"))));

    using G = AssetRef_s<GuiNodeData>;
    // This member starts out with a path of its own. The default test compares with that path, so
    // a blank reference is a changed value here and must not be treated as the default.
    const reflection::Member_s named = reflection::get_member_by_name(type_of<GlobalAssetsData>(), "inGameHud");
    EXPECT_TRUE(named.is_default_value(box(G("GUI/gui_hud_main"))));
    EXPECT_FALSE(named.is_default_value(box(G("GUI/gui_hud_other"))));
    EXPECT_FALSE(named.is_default_value(box(G())));
}

TEST_F(AssetRefRecord, TheUntypedViewReadsAndReplacesThePath)
{
    cache_character("Refs/view");
    AssetRef_s<CharacterData> reference("Refs/view");
    // Resolves before boxing, so that the box holds a cached object which set_Path must drop.
    reference.get();
    const Object boxed = box(reference);
    const std::optional<IAssetRef> view = IAssetRef::of(boxed);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->Path(), "Refs/view");
    EXPECT_EQ(view->Type(), type_of<CharacterData>());
    view->set_Path("Refs/other");
    // Unboxing again shows that the view wrote into the boxed reference itself and not into a copy
    // held by the view.
    const auto changed = unbox<AssetRef_s<CharacterData>>(boxed);
    EXPECT_EQ(changed.Path(), "Refs/other");
    EXPECT_EQ(changed.strongRef, nullptr);

    // The view exists only for a box that holds a plain reference. A path text, a
    // reference-or-inline value and an empty object each give no view, even though the second
    // contains a reference.
    EXPECT_FALSE(IAssetRef::of(box(String("Refs/view"))).has_value());
    EXPECT_FALSE(IAssetRef::of(box(AssetRefOrInline_s<TextRecord>())).has_value());
    EXPECT_FALSE(IAssetRef::of(Object()).has_value());
}

TEST_F(AssetRefRecord, TheTextSurrogateIsTheInlineRecordOrThePath)
{
    AssetRefOrInline_s<TextRecord> value;
    value.set_Path("Texts/a");
    EXPECT_EQ(unbox<String>(value.YamlSurrogateObject()), "Texts/a");

    // The type of the boxed value decides what is set: a text goes to the path, a record goes to
    // the inline member.
    value.set_YamlSurrogateObject(box(String("Texts/b")));
    EXPECT_EQ(value.Path(), "Texts/b");
    EXPECT_EQ(value.asset, nullptr);

    auto record = std::make_shared<TextRecord>();
    value.set_YamlSurrogateObject(box(record));
    EXPECT_EQ(value.asset, record);
    EXPECT_EQ(value.Path(), "Texts/b");  // the reference is untouched
    // With both a path and an inline record present, the record wins, so the path "Texts/b" does
    // not appear in the text form.
    EXPECT_EQ(unbox<std::shared_ptr<TextRecord>>(value.YamlSurrogateObject()), record);

    // A record of the wrong type is refused before anything is stored, so the earlier inline
    // record is still there afterwards.
    EXPECT_THROW(value.set_YamlSurrogateObject(box(std::make_shared<RefHolder>())), InvalidCastException);
    EXPECT_EQ(value.asset, record);
}

TEST_F(AssetRefRecord, EveryReachableReferenceTakesTheStandaloneForm)
{
    auto child = std::make_shared<RefHolder>();
    child->single.set_Path("Ça Va");
    auto holder = std::make_shared<RefHolder>();
    holder->single.set_Path("Levels/Café Été");
    holder->sprites = Array<AssetRef_s<SpriteData>>{AssetRef_s<SpriteData>("Sprites/Big One")};
    holder->inlined.set_Path("Texts/À Côté");
    holder->children = List<std::shared_ptr<RefHolder>>::make();
    holder->children.Add(child);

    // The walk has to pass through a member, an array element, the reference inside a
    // reference-or-inline value, and a record in a list.
    asset_cache::convert_all_asset_refs_to_standalone_path(box(holder));
    // Letters become lower case, é becomes e and a space becomes an underscore, while the slash
    // stays: "Levels/Café Été" gives "levels/cafe_ete".
    EXPECT_EQ(holder->single.Path(), "levels/cafe_ete");
    EXPECT_EQ(holder->sprites[0].Path(), "sprites/big_one");
    // Not every accent is removed: À and é lose theirs, but ô is kept, so "Côté" ends up as
    // "côte".
    EXPECT_EQ(holder->inlined.Path(), "texts/a_côte");
    EXPECT_EQ(child->single.Path(), "ca_va");

    // A reference boxed on its own is rewritten in its box.
    const Object boxed = box(AssetRef_s<SpriteData>("A B"));
    asset_cache::convert_all_asset_refs_to_standalone_path(boxed);
    EXPECT_EQ(unbox<AssetRef_s<SpriteData>>(boxed).Path(), "a_b");
    // An empty object is accepted and holds nothing to rewrite.
    asset_cache::convert_all_asset_refs_to_standalone_path(Object());
}

KEX_DEFINE_TYPES(RefHolder)
