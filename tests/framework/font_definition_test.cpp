/*
 * Checks that a font face works as a dictionary key: path and index must both match, the path is
 * case-sensitive, and an equal key built separately finds the stored value.
 */
#include "framework/font_definition.h"

#include "core/dictionary.h"

#include <gtest/gtest.h>

TEST(FontDefinition, FacesAreKeysByPathAndIndex)
{
    const platform::FontDefinition_s a{"fonts/a.ttc", 1};
    EXPECT_EQ(a, (platform::FontDefinition_s{"fonts/a.ttc", 1}));
    EXPECT_NE(a, (platform::FontDefinition_s{"fonts/a.ttc", 0}));
    EXPECT_NE(a, (platform::FontDefinition_s{"fonts/A.ttc", 1}));
    auto faces = Dictionary<platform::FontDefinition_s, int32_t>::make();
    faces.Add(a, 7);
    EXPECT_EQ(faces[(platform::FontDefinition_s{"fonts/a.ttc", 1})], 7);
    EXPECT_FALSE(faces.ContainsKey(platform::FontDefinition_s{"fonts/a.ttc", -1}));
}
