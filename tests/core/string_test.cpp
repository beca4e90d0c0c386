/*
 * Pins how a missing text differs from an empty one, and how equal content differs from being the
 * same instance.
 */
#include "core/string.h"

#include <gtest/gtest.h>


namespace {

TEST(String, MissingIsNotEmpty)
{
    const String missing;
    const String empty("");
    EXPECT_TRUE(missing.is_null());
    EXPECT_FALSE(empty.is_null());
    EXPECT_FALSE(missing == empty);
    EXPECT_TRUE(missing == String(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(String::IsNullOrEmpty(missing));
    EXPECT_TRUE(String::IsNullOrEmpty(empty));
    // str() needs a present value, while view_or_empty() answers a missing one with empty text.
    EXPECT_THROW(missing.str(), NullReferenceException);
    EXPECT_EQ(missing.view_or_empty(), "");
    const String a("abc");
    const String b = a;
    EXPECT_TRUE(a.same_instance(b));
    EXPECT_FALSE(a.same_instance(String("abc")));
    EXPECT_TRUE(a == String("abc"));
    EXPECT_EQ(a.Length(), 3);
}

}  // namespace
