/*
 * Checks two core types that act as handles: a text value that can be missing as well as empty,
 * and a dictionary that enumerates in insertion order. Each case builds its own values and shares
 * no state. Equality, identity and the exception types for missing handles or keys are all pinned.
 */
#include "core/dictionary.h"
#include "core/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_THROW(missing.str(), NullReferenceException);
    EXPECT_EQ(missing.view_or_empty(), "");
    const String a("abc");
    const String b = a;
    EXPECT_TRUE(a.same_instance(b));
    EXPECT_FALSE(a.same_instance(String("abc")));
    EXPECT_TRUE(a == String("abc"));
    EXPECT_EQ(a.Length(), 3);
}

TEST(Dictionary, InsertionOrderSurvivesRemoval)
{
    auto d = Dictionary<String, int32_t>::make();
    d.Add("c", 3);
    d.Add("a", 1);
    d.Add("b", 2);
    EXPECT_THROW(d.Add("a", 9), ArgumentException);
    EXPECT_THROW(d.Add(String(), 9), ArgumentNullException);
    EXPECT_TRUE(d.Remove("c"));
    EXPECT_FALSE(d.Remove("c"));
    d.set("d", 4);
    // Setting a key that is present keeps its place, so a stays ahead of b, while the new d goes
    // last.
    d.set("a", 10);
    std::vector<std::string> order;
    for (const auto& entry : d) order.push_back(entry.key.str() + "=" + std::to_string(entry.value));
    EXPECT_EQ(order, (std::vector<std::string>{"a=10", "b=2", "d=4"}));
    EXPECT_EQ(d["b"], 2);
    EXPECT_THROW(d["zz"], KeyNotFoundException);
    // Starts at -1 so that the 0 below proves the failed lookup overwrites it.
    int32_t value = -1;
    EXPECT_FALSE(d.TryGetValue("zz", value));
    EXPECT_EQ(value, 0);
    const Dictionary<String, int32_t> missing;
    EXPECT_TRUE(missing.is_null());
    EXPECT_THROW(missing.Count(), NullReferenceException);
}

}  // namespace
