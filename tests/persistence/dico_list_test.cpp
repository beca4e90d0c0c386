/*
 * Checks three related containers: a list of key/value pairs that can also be searched by key, the
 * pair type itself, and a fixed-size table indexed by integer. The list keeps a key-to-index map
 * that a first key search builds, so the order of calls matters: the tests search before they add,
 * remove or replace, to have a built map that could go stale. Reflection sees the list as a plain
 * list of pairs, which lets it be cloned and compared like other lists.
 */
#include "core/array_dictionary.h"
#include "persistence/dico_list.h"
#include "persistence/reflection.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dico = DicoList<String, int32_t>;

// Add returns the index of the new pair and accepts a key that is already there. After the second
// "k1" the list holds three pairs; a key search answers 2, the last one, while iteration still
// yields 10, 20, 30.
TEST(DicoList, SearchesFollowAddsAndLastOccurrenceWins)
{
    Dico d;
    EXPECT_EQ(d.Add("k1", 10), 0);
    EXPECT_EQ(d.Add("k2", 20), 1);
    EXPECT_EQ(d.index_of_key("k2"), 1);  // builds the map
    int32_t value = 0;
    EXPECT_TRUE(d.try_get_value("k1", value));
    EXPECT_EQ(value, 10);
    d.Add("k1", 30);  // the built map follows the add
    EXPECT_EQ(d.index_of_key("k1"), 2);
    EXPECT_EQ(d.get_by_key_or_default("k1"), 30);
    std::vector<int32_t> walked;
    for (const auto& pair : d) walked.push_back(pair.value);
    EXPECT_EQ(walked, (std::vector<int32_t>{10, 20, 30}));
    // A failed lookup also overwrites the output: value held 10 before this call and is 0 after
    // it.
    EXPECT_FALSE(d.try_get_value("none", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(d.get_by_key_or_default("none"), 0);
}

TEST(DicoList, StructuralChangesRebuildTheMap)
{
    Dico d;
    d.Add("k1", 1);
    d.Add("k2", 2);
    // This search comes first on purpose, so that a map exists when the removal shifts the
    // indexes. Removing k1 moves k2 to 0, and k3 is then added at 1.
    EXPECT_EQ(d.index_of_key("k1"), 0);
    d.remove_at(0);
    d.Add("k3", 3);
    EXPECT_EQ(d.index_of_key("k2"), 0);
    EXPECT_EQ(d.index_of_key("k3"), 1);
    EXPECT_EQ(d.index_of_key("k1"), -1);

    // The list becomes k0, k2, k3, so k3 moves to 2; removing k2 next brings it back to 1.
    d.insert(0, Dico::Pair("k0", 0));
    EXPECT_EQ(d.index_of_key("k3"), 2);
    d.remove(Dico::Pair("k2", 2));
    EXPECT_EQ(d.index_of_key("k3"), 1);
    d.remove(Dico::Pair("absent", 9));  // changes nothing but the map's state
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.index_of_key("k0"), 0);
    d.clear();
    EXPECT_EQ(d.index_of_key("k0"), -1);
    EXPECT_FALSE(d.contains(Dico::Pair("k0", 0)));
}

TEST(DicoList, ItemWritesAndReplacements)
{
    Dico d;
    d.Add("a", 1);
    d.Add("b", 2);
    EXPECT_EQ(d.index_of_key("a"), 0);
    d.set_Item(0, Dico::Pair("c", 5));  // another key: the old one is gone
    EXPECT_EQ(d.index_of_key("a"), -1);
    EXPECT_EQ(d.index_of_key("c"), 0);
    d.set_Item(0, Dico::Pair("c", 6));  // the same key: the map stays
    EXPECT_EQ(d.get_by_key_or_default("c"), 6);
    // An existing key keeps its place and gets the new value, so b stays at 1. An unknown key is
    // appended, which puts z at 2.
    d.add_or_replace("b", 7);
    EXPECT_EQ(d.index_of_key("b"), 1);
    EXPECT_EQ(d[1].value, 7);
    d.add_or_replace("z", 8);
    EXPECT_EQ(d.index_of_key("z"), 2);
    EXPECT_EQ(d.index_of(Dico::Pair("b", 7)), 1);
    EXPECT_TRUE(d.contains(Dico::Pair("z", 8)));
    // With three pairs the valid indexes are 0 to 2, and both reading and writing check the range.
    EXPECT_THROW(d[3], ArgumentOutOfRangeException);
    EXPECT_THROW(d.set_Item(-1, Dico::Pair("q", 0)), ArgumentOutOfRangeException);

    auto walker = d.GetEnumerator();
    std::vector<std::string> keys;
    while (walker.MoveNext()) keys.push_back(walker.Current().key.str());
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "b", "z"}));
    EXPECT_THROW(walker.Current(), ArgumentOutOfRangeException);  // past the end
    walker.Reset();
    EXPECT_EQ(walker.index, -1);
    EXPECT_THROW(walker.Current(), ArgumentOutOfRangeException);  // before the first step
}

// A pair with a null key is stored and takes up index 0, which is why "k" lands at 1, but a search
// by key does not find it.
TEST(DicoList, MissingKeysAreNeverFound)
{
    Dico d;
    EXPECT_EQ(d.Add(String(), 1), 0);
    EXPECT_EQ(d.index_of_key(String()), -1);
    EXPECT_FALSE(d.contains_key(String()));
    EXPECT_EQ(d.Add("k", 2), 1);
    EXPECT_EQ(d.index_of_key("k"), 1);
}

TEST(DicoList, ReflectionTreatsItAsAListOfPairs)
{
    register_test_records();
    auto d = std::make_shared<Dico>();
    d->Add("a", 1);
    const Object list = box(d);
    EXPECT_TRUE(reflection::is_list(list));
    EXPECT_EQ(reflection::get_collection_element_type(list), (type_of<KeyValue_s<String, int32_t>>()));
    const Type* t = list.type();
    // The add goes through the type's operation table with a boxed pair and reaches the same
    // object d points to, so the typed key search finds it.
    t->ops.add(list.data(), box(Dico::Pair("b", 2)));
    EXPECT_EQ(d->index_of_key("b"), 1);
    EXPECT_THROW(t->ops.add(list.data(), box(int32_t{3})), InvalidCastException);
    const auto copy = reflection::deep_clone(d);
    EXPECT_NE(copy, d);
    EXPECT_EQ(copy->get_by_key_or_default("b"), 2);
    // The comparison with a plain list of two pairs also shows that the rejected integer above
    // left nothing behind in the list.
    EXPECT_TRUE(reflection::deep_equals(box(d), box(List<Dico::Pair>{Dico::Pair("a", 1), Dico::Pair("b", 2)}), false));
}

TEST(KeyValue, EqualityHashAndText)
{
    register_test_records();
    using Pair = KeyValue_s<String, std::shared_ptr<Leaf>>;
    auto run = std::make_shared<Leaf>();
    run->label = "Run";
    EXPECT_EQ(Pair("speed", run).ToString(), "speed: Run");
    EXPECT_EQ(Pair("speed", nullptr).ToString(), "speed: null");
    // A null key prints as nothing while a null value prints as "null", which leaves the separator
    // at the start.
    EXPECT_EQ(Pair(String(), nullptr).Name(), ": null");
    EXPECT_EQ((KeyValue_s<String, std::shared_ptr<Circle>>("c", std::make_shared<Circle>()).ToString()), "c: Circle");
    EXPECT_EQ((KeyValue_s<int32_t, Fix>(3, Fix::One).ToString()), "3: Fix");

    EXPECT_TRUE(Pair("a", run) == Pair("a", run));
    EXPECT_FALSE(Pair("a", run) == Pair("a", std::make_shared<Leaf>()));  // values by identity
    EXPECT_TRUE(Pair("a", run).Equals(box(Pair("a", run))));
    EXPECT_FALSE(Pair("a", run).Equals(box(Pair("b", run))));
    EXPECT_FALSE(Pair("a", run).Equals(box(String("a"))));
    EXPECT_FALSE(Pair("a", run).Equals(Object()));
    // hash(value) - 1521134295 * hash(key) - 975280778, wrapping.
    const KeyValue_s<int32_t, int32_t> numbers(2, 5);
    // An int32 hashes to its own value here, so key 2 and value 5 enter directly. The unsigned
    // arithmetic wraps modulo 2^32 and gives 277417933; signed arithmetic would overflow.
    EXPECT_EQ(numbers.GetHashCode(), static_cast<int32_t>(5u - 1521134295u * 2u - 975280778u));
    // The null key and the value 0 both contribute 0, leaving the constant alone.
    EXPECT_EQ((KeyValue_s<String, int32_t>(String(), 0).GetHashCode()), -975280778);
}

TEST(ArrayDictionary, FixedTableByIdentity)
{
    ArrayDictionary<Array<int32_t>> a(3);
    EXPECT_EQ(a.Count(), 3);
    for (int32_t key = 0; key < 3; ++key) EXPECT_TRUE(a[key].is_null());
    EXPECT_THROW(a[3], IndexOutOfRangeException);
    ArrayDictionary<Array<int32_t>> b(3);
    for (int32_t key = 0; key < 3; ++key) {
        // Both tables receive the same array instance, which sequence_equal needs because it
        // compares slots by identity, not by content.
        a[key] = Array<int32_t>{key};
        b[key] = a[key];
    }
    EXPECT_TRUE(a.sequence_equal(b));
    b[1] = Array<int32_t>{1};  // equal but distinct
    EXPECT_FALSE(a.sequence_equal(b));
    ArrayDictionary<Array<int32_t>> c(3);
    a.copy(c);
    EXPECT_TRUE(a.sequence_equal(c));
    // The argument is the destination; with two slots it cannot take three entries.
    EXPECT_THROW(a.copy(ArrayDictionary<Array<int32_t>>(2)), IndexOutOfRangeException);
    EXPECT_TRUE(ArrayDictionary<Array<int32_t>>(0).sequence_equal(ArrayDictionary<Array<int32_t>>(0)));
}

}  // namespace
