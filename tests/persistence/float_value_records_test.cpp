// The declared members of the float, integer and colour value records: their
// field numbers and names, every one of them part of the text form.
#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/ellipse.h"
#include "core/int_vec.h"
#include "core/rect.h"
#include "core/vec4.h"
#include "persistence/type_of.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<int32_t, std::string>>;

// (field number, name) of each member with its type, in declaration order;
// fails for a member left out of the text form.
template <class T>
Fields declared_fields(const std::vector<const Type*>& memberTypes)
{
    Fields fields;
    const std::vector<MemberInfo>& members = type_of<T>()->ownMembers;
    EXPECT_EQ(members.size(), memberTypes.size());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_TRUE(members[i].attribute.yaml) << members[i].name.str();
        if (i < memberTypes.size()) {
            EXPECT_EQ(members[i].declaredType(), memberTypes[i]) << members[i].name.str();
        }
        fields.emplace_back(members[i].attribute.tag, members[i].name.str());
    }
    return fields;
}

}  // namespace

TEST(FloatValueRecords, DeclareTheirFieldNumbers)
{
    const Type* f = type_of<float>();
    const Type* i = type_of<int32_t>();
    const Type* b = type_of<uint8_t>();
    const Type* v = type_of<Vec2>();
    EXPECT_EQ(declared_fields<Vec2>({f, f}), (Fields{{1, "x"}, {2, "y"}}));
    EXPECT_EQ(declared_fields<Vec3>({f, f, f}), (Fields{{1, "x"}, {2, "y"}, {3, "z"}}));
    EXPECT_EQ(declared_fields<Vec4>({f, f, f, f}), (Fields{{1, "x"}, {2, "y"}, {3, "z"}, {4, "w"}}));
    EXPECT_EQ(declared_fields<IntVec2>({i, i}), (Fields{{1, "x"}, {2, "y"}}));
    EXPECT_EQ(declared_fields<IntVec3>({i, i, i}), (Fields{{1, "x"}, {2, "y"}, {3, "z"}}));
    EXPECT_EQ(declared_fields<Rect_s>({f, f, f, f}), (Fields{{1, "x"}, {2, "y"}, {3, "width"}, {4, "height"}}));
    EXPECT_EQ(declared_fields<IntRect_s>({i, i, i, i}), (Fields{{1, "x"}, {2, "y"}, {3, "width"}, {4, "height"}}));
    EXPECT_EQ(declared_fields<BoundingBox2d_s>({v, v}), (Fields{{1, "min"}, {2, "max"}}));
    EXPECT_EQ(declared_fields<Ellipse_s>({v, v}), (Fields{{1, "position"}, {2, "radius"}}));
    EXPECT_EQ(declared_fields<Color_s>({b, b, b, b}), (Fields{{1, "r"}, {2, "g"}, {3, "b"}, {4, "a"}}));
}
