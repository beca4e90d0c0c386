// The attribute look-ups over the declaration data of members and types.
#include "persistence/attributes.h"
#include "persistence/reflection.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture for the attribute look-ups: each test starts with the sample records registered and
// finds members by their declared names.
class Attributes : public testing::Test {
protected:
    void SetUp() override { register_test_records(); }

    // Gives the bare declaration data of one member, the form the free look-up functions take. The
    // tests below read from the result without a null check, so the name must be one the type
    // declares.
    static const MemberInfo* member(const Type* type, const char* name)
    {
        return reflection::get_member_by_name(type, name).memberInfo;
    }
};

TEST_F(Attributes, MembersCarryTheirTagAndFormerNames)
{
    const MemberInfo* radius = member(type_of<Circle>(), "radius");
    const auto tag = reflection::get_custom_attribute<TagAttribute>(radius, false);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->tag, 1);
    EXPECT_EQ(tag->displayName, "Radius (units)");
    EXPECT_TRUE(tag->yaml);
    EXPECT_FALSE(reflection::get_custom_attribute<TagAttribute>(member(type_of<Shape>(), "weight"), false)->yaml);

    EXPECT_FALSE(reflection::has_attribute<YamlPreviousNameAttribute>(radius, true));
    // This look-up keeps the whole result instead of its memberInfo, because get_attribute_array
    // is called on the result itself.
    const auto title = reflection::get_member_by_name(type_of<Shape>(), "Title");
    const auto former = title.get_attribute_array<YamlPreviousNameAttribute>();
    // Both former names sit in one attribute, in a fixed order. The two ASSERTs stop the test
    // before an index could run past either array.
    ASSERT_EQ(former.Length(), 1);
    ASSERT_EQ(former[0].PreviousNameArray().Length(), 2);
    EXPECT_EQ(former[0].PreviousNameArray()[0], "caption");
    EXPECT_EQ(former[0].PreviousNameArray()[1], "name");
    EXPECT_EQ(title.get_attribute_array<TagAttribute>().Length(), 1);
    // A kind of attribute the member does not carry gives an array of length 0.
    EXPECT_EQ(title.get_attribute_array<ProtoRootAttribute>().Length(), 0);
}

// Types: a root, subclasses at two levels, a labelled subclass, a plain record.
TEST_F(Attributes, TypesCarryRootAndSubclassMarks)
{
    struct Case {
        const char* name;
        const Type* type;
        bool inherit;
        bool root;
        int32_t tag;  // -1: no TagAttribute
        const char* label;
    };
    // The two Circle rows differ only in `inherit`: the root mark shows up only when base types
    // are searched, while tag 10 is found both ways.
    const Case cases[] = {
        {"root", type_of<Shape>(), false, true, -1, nullptr},
        {"subclass", type_of<Circle>(), false, false, 10, nullptr},
        {"subclass, inherited root", type_of<Circle>(), true, true, 10, nullptr},
        {"second level, inherited", type_of<Ring>(), true, true, 20, nullptr},
        {"labelled subclass", type_of<Square>(), false, false, 11, "Square shape"},
        {"plain record", type_of<Leaf>(), true, false, -1, nullptr},
        {"no type", nullptr, true, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reflection::has_attribute<ProtoRootAttribute>(c.type, c.inherit), c.root);
        TagAttribute tag;
        // On a miss the out parameter receives the fallback and the call returns false. For the
        // plain record that means tag -1 and the name "fallback"; a hit without a label leaves the
        // name null instead.
        const TagAttribute fallback{-1, "fallback", false};
        EXPECT_EQ(reflection::try_get_attribute(c.type, tag, c.inherit, fallback), c.tag >= 0);
        EXPECT_EQ(tag.tag, c.tag);
        if (c.tag < 0) EXPECT_EQ(tag.displayName, "fallback");
        else if (c.label) EXPECT_EQ(tag.displayName, c.label);
        else EXPECT_TRUE(tag.displayName.is_null());
    }
    // The cast states which kind of declaration is meant, since a bare nullptr could stand for a
    // Type as well as a MemberInfo.
    EXPECT_FALSE(reflection::has_attribute<TagAttribute>(static_cast<const MemberInfo*>(nullptr), false));
}

// The default mark has references off; asking for them throws from the constructor, so no such
// mark can exist.
TEST_F(Attributes, ARootMarkAskingForReferencesIsRefused)
{
    EXPECT_FALSE(ProtoRootAttribute().reference);
    try {
        ProtoRootAttribute attribute(true);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "We do not use ProtoBuf reference system, it is not compatible with the rest of the reflection "
                  "functions (that do stack overflows on cycles).");
    }
}

}  // namespace
