/*
 * Exercises the helpers that resize arrays and those that query, change, sort, compare and convert
 * arrays, lists and dictionaries. Expected contents are mostly checked by copying a collection
 * into a std::vector through items. A recurring theme is the missing collection, which many
 * helpers treat as empty while others throw, and the cases fix which does which. Two cases also
 * count allocations to prove that repeated use needs none.
 */
#include "core/array_resizing.h"
#include "core/utils_collections.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Copies into a vector that can be compared as a whole. A missing array also gives an empty
// vector, so check is_null separately where the difference matters.
template <class T>
std::vector<T> items(const Array<T>& a)
{
    return a.is_null() ? std::vector<T>{} : std::vector<T>(a.begin(), a.end());
}
// Has no check for a missing list, unlike the array overload, so pass one that exists.
template <class T>
std::vector<T> items(const List<T>& l)
{
    std::vector<T> v;
    for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
}

// The key decides order while the name tells elements with equal keys apart, which shows which of
// a tie was picked. A default Keyed{} has key 0 and name '\0'.
struct Keyed {
    int key;
    char name;
    bool operator==(const Keyed&) const = default;
};

// A small stand-in for the records that compare themselves member by member.
struct Record {
    int32_t life = 0;
    bool grounded = false;
    Array<int32_t> bonusIds;
    bool is_equal_to(const Record& other) const
    {
        // The ids go through utils::equals, so a missing array and an empty one do not make two
        // records differ.
        return life == other.life && grounded == other.grounded && utils::equals(bonusIds, other.bonusIds);
    }
};

// The virtual destructor makes the type polymorphic, which typeid and dynamic casts need to see
// the real type behind a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
// One level below Circle, so that a search for exactly Circle can be told from one that accepts
// derived types.
struct Disc : Circle {};

}  // namespace

TEST(ArrayLength, ResizeAddInsertRemove)
{
    Array<int> arr;
    EXPECT_EQ(array::add(arr), 0);  // a missing array becomes one slot long
    EXPECT_EQ(items(arr), (std::vector<int>{0}));
    array::add(arr, 7);
    array::insert(arr, 2, 9);  // at the length: appends
    array::insert(arr, 0, 5);
    EXPECT_EQ(items(arr), (std::vector<int>{5, 0, 7, 9}));
    // The length is 4, so index 4 would still append and 5 is the first one refused.
    EXPECT_THROW(array::insert(arr, 5, 1), IndexOutOfRangeException);

    // A second handle to the array as it stands now. The check below shows that remove_at puts a
    // new array into arr and does not shorten the shared one.
    const Array<int> before = arr;
    array::remove_at(arr, 3);  // the last index only shortens
    EXPECT_EQ(items(arr), (std::vector<int>{5, 0, 7}));
    array::remove_at(arr, 0);
    EXPECT_EQ(items(arr), (std::vector<int>{0, 7}));
    EXPECT_FALSE(arr.same_instance(before));
    // The length is 2 here. Index 2 is refused, although insert accepts an index equal to the
    // length.
    EXPECT_THROW(array::remove_at(arr, 2), IndexOutOfRangeException);

    const Array<int> same = arr;
    // The current length is asked for, so the same instance stays in place and nothing is copied.
    array::resize(arr, 2);
    EXPECT_TRUE(arr.same_instance(same));
    array::resize(arr, 4);
    EXPECT_EQ(items(arr), (std::vector<int>{0, 7, 0, 0}));
    EXPECT_THROW(array::resize(arr, -1), ArgumentOutOfRangeException);

    // The source has to be read as it was before the target is replaced: four elements become
    // eight, the second half repeating the first.
    array::add_range(arr, arr);  // appending an array to itself
    EXPECT_EQ(items(arr), (std::vector<int>{0, 7, 0, 0, 0, 7, 0, 0}));
    Array<int> none;
    // Appending nothing to nothing creates no array, unlike add, which turns a missing array into
    // one slot.
    array::add_range(none, Array<int>());
    EXPECT_TRUE(none.is_null());
}

TEST(ArrayLength, EnsureCapacityFollowsTheGrowthRule)
{
    Array<int> missing;
    // A missing array gets exactly the length asked for.
    array::ensure_capacity(missing, 5);
    EXPECT_EQ(missing.Length(), 5);
    Array<int> four(4);
    four[3] = 3;
    // Length 4 is too short for 5, so it doubles to 8 and keeps its elements. The later request
    // for 2 already fits and changes nothing.
    array::ensure_capacity(four, 5);
    EXPECT_EQ(four.Length(), 8);
    EXPECT_EQ(four[3], 3);
    array::ensure_capacity(four, 2);
    EXPECT_EQ(four.Length(), 8);
}

TEST(UtilsCollections, MissingCollectionsAnswerAsEmpty)
{
    const List<std::string> list;
    const Array<int> arr;
    const Dictionary<int, int> dictionary;
    EXPECT_TRUE(utils::is_empty(list));
    EXPECT_TRUE(utils::is_empty(arr));
    EXPECT_TRUE(utils::is_empty(dictionary));
    EXPECT_EQ(utils::get_count(list), 0);
    EXPECT_EQ(utils::get_count(arr), 0);
    EXPECT_EQ(utils::get_count(arr, 3), 0);
    EXPECT_EQ(utils::try_get_at(list, 0), "");
    EXPECT_EQ(utils::try_get_or_clamp_index_at(arr, 3), 0);
    EXPECT_EQ(utils::try_get_last(list), "");
    // No expectation follows: returning without an exception is the check.
    utils::try_remove_last(list);
    EXPECT_TRUE(utils::length_equals(arr, Array<int>(0)));
    EXPECT_FALSE(utils::contains(arr, 0));
    EXPECT_EQ(utils::get_where(list, [](const std::string&) { return true; }), "");
    EXPECT_EQ(utils::index_where(arr, [](int) { return true; }), -1);
    EXPECT_EQ(utils::get_last_where(arr, [](int) { return true; }), 0);
    EXPECT_FALSE(utils::is_true_on_one(list, [](const std::string&) { return true; }));
    EXPECT_FALSE(utils::is_true_on_one(dictionary, [](int) { return true; }));
    EXPECT_FALSE(utils::is_true_on_all(list, [](const std::string&) { return true; }));
    // An empty list answers false here too, unlike std::all_of, which is true for an empty range.
    EXPECT_FALSE(utils::is_true_on_all(List<int>::make(), [](int) { return true; }));
    EXPECT_FALSE(utils::is_true_on_one(List<int>::make(), [](int) { return true; }));
    utils::set_all(arr, 1);
    utils::clear(arr);
    utils::remove_all_where(list, [](const std::string&) { return true; });

    utils::begin(list);  // the shared empty walkers are made on first use
    utils::begin(arr);
    // Has to be made after the two calls above, or their one-time allocations would be counted.
    AllocationCounter counter;
    auto walker = utils::begin(list);
    auto arrayWalker = utils::begin(arr);
    EXPECT_FALSE(walker.next());
    EXPECT_FALSE(arrayWalker.next());
    EXPECT_EQ(counter.count(), 0u);
}

TEST(UtilsCollections, IndexedQueries)
{
    const Array<char> abc{'a', 'b', 'c'};
    struct Case {
        int32_t index;
        char clamped, at;
    };
    // Index -5 clamps to the first element and 7 to the last, while try_get_at gives the default
    // '\0' for both. Index 1 is in range, so the two agree.
    for (const Case& c : {Case{-5, 'a', '\0'}, Case{7, 'c', '\0'}, Case{1, 'b', 'b'}}) {
        EXPECT_EQ(utils::try_get_or_clamp_index_at(abc, c.index), c.clamped) << c.index;
        EXPECT_EQ(utils::try_get_at(abc, c.index), c.at) << c.index;
    }
    // An empty array has no element to clamp to, so the default comes back.
    EXPECT_EQ(utils::try_get_or_clamp_index_at(Array<char>(0), 1), '\0');
    // Counting from the end starts at 1: in three elements 1 is the last and 3 the first, so 0 and
    // 4 both fall outside.
    EXPECT_EQ(utils::get_from_end(abc, 1), 'c');
    EXPECT_EQ(utils::get_from_end(abc, 3), 'a');
    EXPECT_THROW(utils::get_from_end(abc, 0), IndexOutOfRangeException);
    EXPECT_THROW(utils::get_from_end(abc, 4), IndexOutOfRangeException);
    EXPECT_EQ(utils::get_last(abc), 'c');
    EXPECT_THROW(utils::get_last(Array<char>(0)), IndexOutOfRangeException);
    EXPECT_THROW(utils::get_last(Array<char>()), NullReferenceException);

    const List<char> list{'a', 'b', 'c'};
    EXPECT_EQ(utils::get_from_end(list, 2), 'b');
    // A list reports a bad position with another exception type than an array does, which matters
    // to callers that catch by type.
    EXPECT_THROW(utils::get_from_end(list, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(utils::get_last(List<char>::make()), ArgumentOutOfRangeException);
    EXPECT_EQ(utils::try_get_last(list), 'c');
}

TEST(UtilsCollections, ListChanges)
{
    auto list = List<int>{1, 2, 3, 4, 5};
    // Removing index 1 leaves 1, 3, 4, 5. Dropping the last leaves 1, 3, 4, and removing the value
    // 1 leaves 3, 4.
    EXPECT_EQ(utils::get_and_remove_at(list, 1), 2);
    utils::remove_last(list);
    utils::remove(list, 9);  // absent: nothing
    utils::remove(list, 1);
    EXPECT_EQ(items(list), (std::vector<int>{3, 4}));
    // The 3 is already there and is skipped, 6 is appended to give 3, 4, 6, and the swap of both
    // ends gives 6, 4, 3.
    utils::add_unique(list, 3);
    utils::add_unique(list, 6);
    utils::swap_at(list, 0, 2);
    EXPECT_EQ(items(list), (std::vector<int>{6, 4, 3}));
    utils::clamp(list, 2);
    EXPECT_EQ(items(list), (std::vector<int>{6, 4}));
    // The list is its own source, so only the two elements present at the start may be appended.
    utils::add_range(list, list);
    EXPECT_EQ(items(list), (std::vector<int>{6, 4, 6, 4}));
    utils::set_all(list, 0);
    EXPECT_EQ(items(list), (std::vector<int>{0, 0, 0, 0}));

    auto small = List<int>::make();
    // An empty list asked for 3 gets 4. Twice 4 is 8, still short of the 9 asked for next, so the
    // capacity then becomes 9.
    utils::ensure_capacity(small, 3);
    EXPECT_EQ(small.Capacity(), 4);
    utils::ensure_capacity(small, 9);
    EXPECT_EQ(small.Capacity(), 9);
}

TEST(UtilsCollections, ResizeList)
{
    auto five = List<int>{1, 2, 3, 4, 5};
    // Shrinking cuts the tail, and growing below fills the new places with the default value.
    utils::resize(five, 3);
    EXPECT_EQ(items(five), (std::vector<int>{1, 2, 3}));
    auto one = List<int>{1};
    utils::resize(one, 3);
    EXPECT_EQ(items(one), (std::vector<int>{1, 0, 0}));
    List<int> missing;
    // Even size 0 creates the list when it is missing. The assertion ends the test if it did not,
    // because Count is called on it next.
    utils::resize(missing, 0);
    ASSERT_FALSE(missing.is_null());
    EXPECT_EQ(missing.Count(), 0);
}

TEST(UtilsCollections, ShiftMovesWithinTheArray)
{
    struct Case {
        int32_t n;
        std::vector<int> expected;
    };
    // Each element moves n places and those pushed over an edge are lost. Places that receive
    // nothing keep their old value: shifting by 1 gives 1, 1, 2, 3, and by 3 moves only the first
    // 1 to the end. Shifting by -4, the whole length, changes nothing.
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {1, 1, 2, 3}}, Case{3, {1, 2, 3, 1}}, Case{-1, {2, 3, 4, 4}},
                          Case{-4, {1, 2, 3, 4}}}) {
        const Array<int> arr{1, 2, 3, 4};
        utils::shift(arr, c.n);
        EXPECT_EQ(items(arr), c.expected) << c.n;
    }
    // A distance beyond the length is refused in both directions.
    EXPECT_THROW(utils::shift(Array<int>{1, 2}, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(utils::shift(Array<int>{1, 2}, -3), ArgumentOutOfRangeException);
}

TEST(UtilsCollections, SearchesUseDefaultEquality)
{
    // NaN is not equal to itself under ==, so finding it at index 1 shows that the searches use an
    // equality that treats NaN as equal to NaN.
    const float nan = std::nanf("");
    const Array<float> floats{1.0f, nan, 2.0f, 1.0f};
    EXPECT_EQ(utils::index_of(floats, nan), 1);
    EXPECT_EQ(utils::get_count(floats, 1.0f), 2);
    EXPECT_TRUE(utils::contains(floats, 2.0f));
    EXPECT_EQ(utils::index_of(List<float>{0.5f, nan}, nan), 1);

    const Array<int> arr{3, 8, 5, 8};
    // The first value above 4 is the 8 at index 1, and the last below 8 is the 5 at index 2.
    // Without a match the value searches give the default, 0.
    EXPECT_EQ(utils::get_where(arr, [](int v) { return v > 4; }), 8);
    EXPECT_EQ(utils::index_where(arr, [](int v) { return v > 4; }), 1);
    EXPECT_EQ(utils::get_last_where(arr, [](int v) { return v < 8; }), 5);
    EXPECT_EQ(utils::get_where(arr, [](int v) { return v > 9; }), 0);
}

TEST(UtilsCollections, ExtremesKeepTheFirstOfATie)
{
    const auto list = List<Keyed>{{3, 'a'}, {1, 'b'}, {7, 'c'}, {1, 'd'}, {7, 'e'}};
    const auto key = [](const Keyed& k) { return k.key; };
    // Key 1 belongs to b and d, key 7 to c and e. The earlier one wins each time, so a later equal
    // key must not replace it.
    EXPECT_EQ(utils::get_min(list, key).name, 'b');
    EXPECT_EQ(utils::get_max(list, key).name, 'c');
    // Only a value strictly beyond the starting bound counts.
    const auto bounds = List<Keyed>{{INT32_MAX, 'x'}};
    // INT32_MAX is not below the bound the search starts from, so no element is chosen and the
    // default is returned, just as for an empty list.
    EXPECT_EQ(utils::get_min(bounds, key), Keyed{});
    EXPECT_EQ(utils::get_max(List<Keyed>::make(), key), Keyed{});
}

TEST(UtilsCollections, RemoveAllWhereKeepsTheOrderOfTheRest)
{
    auto list = List<int>{1, 2, 3, 4, 5, 6};
    // Records the calls to show that the predicate sees each element once and in order, which
    // matters when it has side effects.
    std::vector<int> tested;
    utils::remove_all_where(list, [&](int v) {
        tested.push_back(v);
        return v % 2 == 0 || v == 5;
    });
    EXPECT_EQ(tested, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(items(list), (std::vector<int>{1, 3}));
}

TEST(UtilsCollections, StableSortKeepsEqualKeysInOrder)
{
    auto list = List<Keyed>{{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}, {2, 'e'}, {1, 'f'}};
    std::vector<std::pair<char, char>> calls;
    utils::stable_sort(list, [&](const Keyed& placed, const Keyed& inserted) {
        // The first recorded pair shows the argument order: a is already in place and b is being
        // inserted. An unsymmetric comparison would depend on it.
        calls.emplace_back(placed.name, inserted.name);
        return placed.key - inserted.key;
    });
    EXPECT_EQ(items(list), (std::vector<Keyed>{{0, 'b'}, {0, 'd'}, {1, 'a'}, {1, 'c'}, {1, 'f'}, {2, 'e'}}));
    EXPECT_EQ(calls.front(), (std::pair<char, char>{'a', 'b'}));  // placed element first

    auto three = List<Keyed>{{1, 'a'}, {0, 'b'}, {1, 'c'}};
    utils::stable_sort(three, [](const Keyed& x, const Keyed& y) { return x.key - y.key; });
    EXPECT_EQ(items(three), (std::vector<Keyed>{{0, 'b'}, {1, 'a'}, {1, 'c'}}));

    // Catches by hand because the parameter name is checked as well, and FAIL() covers the case
    // where nothing is thrown.
    try {
        utils::stable_sort(List<int>(), [](int, int) { return 0; });
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "list");
    }
    try {
        // The list is valid here, so the error can only come from the empty comparison.
        utils::stable_sort(List<int>{2, 1}, std::function<int(int, int)>());
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "comparison");
    }
}

TEST(UtilsCollections, ArrayEquality)
{
    struct Case {
        Array<int32_t> a, b;
        bool equal;
    };
    // An empty pair of braces makes a missing array, which equals another missing one and also one
    // of length 0, but not one with elements.
    for (const Case& c : {Case{{}, {}, true}, Case{{}, Array<int32_t>(0), true}, Case{{1, 2}, {1, 2}, true},
                          Case{{1, 2}, {1, 3}, false}, Case{{1}, {}, false}, Case{{1, 2}, {1}, false}}) {
        EXPECT_EQ(utils::equals(c.a, c.b), c.equal);
    }
    EXPECT_TRUE(utils::equals(Array<bool>{true, false}, Array<bool>{true, false}));
}

TEST(UtilsCollections, RecordEqualityCallsIsEqualTo)
{
    const auto a = std::make_shared<Record>(Record{10, true, {1, 2}});
    const auto same = std::make_shared<Record>(Record{10, true, {1, 2}});
    const auto other = std::make_shared<Record>(Record{10, true, {1, 3}});
    const std::shared_ptr<Record> none;
    EXPECT_TRUE(utils::is_equal_to(a, same));
    EXPECT_FALSE(utils::is_equal_to(a, other));
    // Two null pointers are equal, and a null never equals a record, whichever side it is on.
    EXPECT_TRUE(utils::is_equal_to(none, none));
    EXPECT_FALSE(utils::is_equal_to(a, none));
    EXPECT_FALSE(utils::is_equal_to(none, a));

    // The first records differ only in missing against empty ids, which still counts as equal.
    const Array<Record> first{Record{1, false, {}}, Record{2, true, {4}}};
    const Array<Record> second{Record{1, false, Array<int32_t>(0)}, Record{2, true, {4}}};
    EXPECT_TRUE(utils::is_equal_to(first, second));
    // The const applies to the handle and not to the elements, so this write is allowed.
    second[1].grounded = false;
    EXPECT_FALSE(utils::is_equal_to(first, second));
    EXPECT_TRUE(utils::is_equal_to(Array<Record>(), Array<Record>(0)));
    EXPECT_FALSE(utils::is_equal_to(first, Array<Record>()));
}

TEST(UtilsCollections, TypeSearchesAndCasts)
{
    const std::shared_ptr<Shape> circle = std::make_shared<Circle>();
    const std::shared_ptr<Shape> disc = std::make_shared<Disc>();
    // The order matters: the null has to be passed over, and disc stands before circle so that a
    // search accepting derived types would stop at it.
    const auto list = List<std::shared_ptr<Shape>>{nullptr, disc, circle};
    EXPECT_EQ(utils::get_where_type(list, typeid(Circle)), circle);  // the derived Disc does not match
    EXPECT_EQ(utils::get_where_type(List<std::shared_ptr<Shape>>(), typeid(Circle)), nullptr);

    std::shared_ptr<Circle> found;
    utils::get_where_type(Array<std::shared_ptr<Shape>>{nullptr, disc, circle}, found);
    EXPECT_EQ(found, disc);  // the array form accepts a derived type
    utils::get_where_type(Array<std::shared_ptr<Shape>>{circle}, found);
    EXPECT_EQ(found, circle);
    std::shared_ptr<Disc> noDisc;
    utils::get_where_type(Array<std::shared_ptr<Shape>>(), noDisc);
    EXPECT_EQ(noDisc, nullptr);

    EXPECT_EQ(utils::cast<std::shared_ptr<Circle>>(disc), disc);
    // A null pointer casts to null, and only an object of the wrong type throws.
    EXPECT_EQ(utils::cast<std::shared_ptr<Circle>>(std::shared_ptr<Shape>()), nullptr);
    EXPECT_THROW(utils::cast<std::shared_ptr<Disc>>(circle), InvalidCastException);

    Array<std::shared_ptr<Circle>> circles;
    // A null element is carried over as null and still counts towards the length.
    utils::to_array(List<std::shared_ptr<Shape>>{disc, nullptr}, circles);
    EXPECT_EQ(circles.Length(), 2);
    Array<std::shared_ptr<Disc>> discs;
    EXPECT_THROW(utils::to_array(List<std::shared_ptr<Shape>>{disc, circle}, discs), InvalidCastException);
    EXPECT_TRUE(discs.is_null());  // unchanged by the failed conversion
    Array<int> ints;
    utils::to_array(List<int>(), ints);
    EXPECT_EQ(ints.Length(), 0);
}

TEST(UtilsCollections, ToStringPutsASeparatorAfterEveryElement)
{
    // The comma after the last element is part of the format.
    EXPECT_EQ(utils::to_string(Array<int32_t>{1, 2}), "[1,2,]");
    EXPECT_EQ(utils::to_string(Array<int32_t>(0)), "[]");
    EXPECT_EQ(utils::to_string(Array<bool>{true, false}), "[True,False,]");
    EXPECT_EQ(utils::to_string(Array<float>{0.5f}), "[0.5,]");
}

TEST(UtilsCollections, DictionaryHelpers)
{
    auto counts = Dictionary<std::string, int32_t>::make();
    EXPECT_EQ(utils::get_or_default(counts, std::string("x")), 0);
    utils::numeric_add(counts, std::string("x"), 5);
    // 5 + 2147483647 is 2147483652, which wraps to -2147483644, or INT32_MIN + 4.
    utils::numeric_add(counts, std::string("x"), INT32_MAX);  // 32-bit arithmetic wraps
    EXPECT_EQ(counts[std::string("x")], INT32_MIN + 4);

    auto lists = Dictionary<int, std::vector<int>>::make();
    // The result refers to the stored vector, so the second call finds the first element still
    // there and both additions reach the dictionary.
    utils::get_or_create(lists, 3).push_back(1);
    utils::get_or_create(lists, 3).push_back(2);
    EXPECT_EQ(lists[3], (std::vector<int>{1, 2}));
    EXPECT_FALSE(utils::is_empty(lists));
    EXPECT_TRUE(utils::is_true_on_one(lists, [](const std::vector<int>& v) { return v.size() == 2; }));
}

TEST(UtilsCollections, ThreadStaticScratchCollectionsAreReusedWithoutAllocation)
{
    // These start out missing in each thread, and the first initialize calls create them. That
    // happens before the counter starts, so only reuse is measured.
    thread_local List<int> scratchList;
    thread_local std::shared_ptr<ListOfStruct<int>> scratchValues;
    thread_local Dictionary<int, int> scratchDictionary;
    thread_local Array<int> scratchArray;

    utils::initialize_thread_static_list(scratchList, 8);
    utils::initialize_thread_static_list(scratchValues, 8);
    utils::initialize_thread_static_dictionary(scratchDictionary, 8);
    utils::initialize_thread_static_array(scratchArray, 8);
    EXPECT_EQ(scratchList.Capacity(), 8);
    EXPECT_EQ(scratchValues->Array().Length(), 8);
    EXPECT_EQ(scratchArray.Length(), 8);
    // Kept to prove after the loop that the list is still the same instance.
    const List<int> firstList = scratchList;

    AllocationCounter counter;
    // Each pass fills the collections up to the 8 places reserved, so the next pass has to empty
    // them, and growth would show up as an allocation.
    for (int use = 0; use < 3; ++use) {
        utils::initialize_thread_static_list(scratchList, 8);
        utils::initialize_thread_static_list(scratchValues, 8);
        utils::initialize_thread_static_dictionary(scratchDictionary, 8);
        utils::initialize_thread_static_array(scratchArray, 4);  // keeps its length 8, cleared
        EXPECT_EQ(scratchList.Count(), 0);
        EXPECT_EQ(scratchValues->Count(), 0);
        EXPECT_EQ(scratchDictionary.Count(), 0);
        EXPECT_EQ(utils::get_count(scratchArray, 0), 8);
        for (int i = 0; i < 8; ++i) {
            scratchList.Add(i);
            scratchValues->add(i);
            scratchDictionary.set_Item(i, i);
            // Adds 1 so that no slot holds 0. The count of zeros in the next pass then proves that
            // all 8 slots were cleared.
            scratchArray[i] = i + 1;
        }
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(scratchList.same_instance(firstList));
    EXPECT_EQ(scratchArray.Length(), 8);

    // Another thread gets collections of its own.
    bool otherThreadHadItsOwn = false;
    // Thread-local variables are not captured: the names inside the lambda mean the new thread's
    // own, still missing ones. The join comes before the flag is read.
    std::thread([&] { otherThreadHadItsOwn = scratchList.is_null() && !scratchValues; }).join();
    EXPECT_TRUE(otherThreadHadItsOwn);
}
