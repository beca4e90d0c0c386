/*
 * Exercises Dictionary as a nullable handle: a default one throws when used, while make() gives an
 * empty one. Removed entries leave slots that later additions take over, which decides the walking
 * order, and clearing keeps the storage for reuse.
 */
#include "core/dictionary.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> keys(const Dictionary<int, std::string>& d)
{
    std::vector<int> k;
    for (auto [key, value] : d) k.push_back(key);
    return k;
}

}  // namespace

TEST(Dictionary, MissingEmptyAndErrors)
{
    Dictionary<int, std::string> missing;
    EXPECT_TRUE(missing.is_null());
    EXPECT_THROW(missing.Count(), NullReferenceException);
    auto d = Dictionary<int, std::string>::make();
    EXPECT_EQ(d.Count(), 0);
    d.Add(1, "one");
    EXPECT_THROW(d.Add(1, "again"), ArgumentException);
    // Reading a missing key throws instead of inserting a default, unlike std::map.
    EXPECT_THROW(d[2], KeyNotFoundException);
    std::string value;
    EXPECT_TRUE(d.TryGetValue(1, value));
    EXPECT_EQ(value, "one");
    EXPECT_FALSE(d.TryGetValue(2, value));
    d.set_Item(1, "uno");
    EXPECT_EQ(d[1], "uno");
    EXPECT_FALSE(d.Remove(2));
}

// 3 sat in slot 1 and 8 in slot 3. The last freed goes first, so 7 takes slot 3, 9 takes slot 1
// and 11 is appended. Insertion order thus holds only until a freed slot is reused.
TEST(Dictionary, WalksInInsertionOrderReusingTheLastFreedSlot)
{
    auto d = Dictionary<int, std::string>::make();
    for (int k : {50, 3, 17, 8, 1000, 42}) d.Add(k, std::to_string(k));  // grows past 4
    EXPECT_EQ(keys(d), (std::vector<int>{50, 3, 17, 8, 1000, 42}));
    EXPECT_TRUE(d.Remove(3));
    EXPECT_TRUE(d.Remove(8));
    d.Add(7, "7");  // takes the slot 8 left
    d.Add(9, "9");  // then the slot 3 left
    d.Add(11, "11");
    EXPECT_EQ(keys(d), (std::vector<int>{50, 9, 17, 7, 1000, 42, 11}));
    for (int k : {50, 9, 17, 7, 1000, 42, 11}) EXPECT_EQ(d[k], std::to_string(k));
    EXPECT_EQ(d.Count(), 7);
}

TEST(Dictionary, ClearKeepsTheStorage)
{
    auto d = Dictionary<int, int>::make(16);
    // Created after make(16), so only allocations made by the refills count.
    AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        d.Clear();
        for (int k = 0; k < 16; ++k) d.set_Item(k * 7, k);
        d.Remove(14);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(d.Count(), 15);
    EXPECT_FALSE(d.ContainsKey(14));
    EXPECT_TRUE(d.ContainsKey(21));
}
