/*
 * Checks the reference semantics of the Array and List handles: copying a handle shares the
 * storage, assigning to one repoints only that handle, and the storage lives until its last handle
 * goes. The tests observe this from outside, through shared_ptr use counts, an allocation counter,
 * data addresses and the list's write stamp. Growth, range moves, insertion and removal are
 * checked by exact capacities and contents. Several tests depend on the order of their steps,
 * since a list must be exactly full, or a counter already running, before the call under test.
 */
#include "core/array.h"
#include "core/list.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

TEST(ArrayHandle, MissingEmptyAndSharedStorageAreDistinct)
{
    // A default-made handle refers to no storage, so even asking its length throws; Array(0)
    // refers to real storage of length zero.
    Array<int32_t> missing;
    Array<int32_t> empty(0);
    EXPECT_TRUE(missing.is_null());
    EXPECT_FALSE(empty.is_null());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_THROW(missing.Length(), NullReferenceException);

    Array<int32_t> a{1, 2, 3};
    Array<int32_t> alias = a;
    a = Array<int32_t>(5);  // the owner replaces its storage
    EXPECT_EQ(alias.Length(), 3);
    EXPECT_EQ(alias[2], 3);  // the stale handle still reaches the old storage
    EXPECT_EQ(a[4], 0);
    EXPECT_THROW(a[5], IndexOutOfRangeException);
    EXPECT_FALSE(a.same_instance(alias));
    EXPECT_TRUE(Array<int32_t>::empty().same_instance(Array<int32_t>::empty()));
}

TEST(ArrayHandle, IsMadeInOneAllocationAndReleasesItsElementsWithTheLastHandle)
{
    const auto element = std::make_shared<int32_t>(7);
    {
        // Starts after the element is made, so that make_shared's own allocation is not counted.
        const AllocationCounter counter;
        Array<std::shared_ptr<int32_t>> array(3);
        EXPECT_EQ(counter.count(), 1u);
        EXPECT_EQ(array[1], nullptr);  // value-initialised
        array[1] = element;
        const Array<std::shared_ptr<int32_t>> alias = array;
        array = {};
        // The two owners are the local element and slot 1, which is still reachable through the
        // alias.
        EXPECT_EQ(element.use_count(), 2);  // the alias keeps the storage
    }
    EXPECT_EQ(element.use_count(), 1);
}

TEST(ListHandle, GrowsByDoublingKeepsCapacityOnClearAndChecksIndices)
{
    auto list = List<bool>::make();
    // The fifth Add finds four slots full and doubles them to 8.
    for (int i = 0; i < 5; ++i) list.Add(i % 2 == 0);
    EXPECT_EQ(list.Capacity(), 8);
    list[1] = true;
    EXPECT_TRUE(list[1]);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 8);
    // The index is checked against the count, now 0, and not against the 8 slots that Clear kept.
    EXPECT_THROW(list[0], ArgumentOutOfRangeException);
    EXPECT_THROW(List<int>().Count(), NullReferenceException);
}

TEST(ListHandle, AddingOrInsertingItsOwnElementWhileFullCopiesItBeforeGrowing)
{
    const std::string longText(64, 'x');  // heap-held, so a dangling read would show
    auto list = List<std::string>::make();
    for (int i = 0; i < 4; ++i) list.Add(longText + std::to_string(i));
    ASSERT_EQ(list.Capacity(), 4);
    // The argument is a reference into the very storage that this Add replaces, so it must be
    // copied before the old elements go.
    list.Add(list[0]);
    EXPECT_EQ(list[4], longText + "0");

    // Five elements plus these three fill the 8 slots, which forces the Insert below to grow as
    // well.
    for (int i = 0; i < 3; ++i) list.Add(longText);
    ASSERT_EQ(list.Count(), list.Capacity());
    // Index 3 also lies in the part that an insertion at 1 shifts, so the value must be the one
    // from before the shift.
    list.Insert(1, list[3]);
    EXPECT_EQ(list[1], longText + "3");
    EXPECT_EQ(list.Count(), 9);
}

TEST(ListHandle, MadeFromARangeMovesItsElementsInWithExactRoom)
{
    // A moved-from shared_ptr is null, which makes a move distinguishable from a copy.
    std::vector<std::shared_ptr<int>> values{std::make_shared<int>(1), std::make_shared<int>(2), std::make_shared<int>(3)};
    const auto list = List<std::shared_ptr<int>>::from_range(values.begin(), values.end());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Capacity(), 3);
    EXPECT_EQ(*list[2], 3);
    EXPECT_EQ(values[0], nullptr);  // moved out, not shared

    const uint8_t bits[] = {1, 0, 1};
    const auto flags = List<bool>::from_range(bits, bits + 3);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    // An empty range still makes a list; a null handle would throw on Count().
    EXPECT_EQ(List<int>::from_range(bits, bits).Count(), 0);
}

TEST(ListHandle, IsOneBlockUntilItOutgrowsItsRoomAndReleasesItsElementsWithTheLastHandle)
{
    const auto element = std::make_shared<int32_t>(7);
    {
        const AllocationCounter counter;
        auto list = List<std::shared_ptr<int32_t>>::make();
        for (int i = 0; i < 4; ++i) list.Add(element);  // small elements: make() has room for four
        const auto sized = List<std::shared_ptr<int32_t>>::make(6);
        for (int i = 0; i < 6; ++i) sized.Add(element);
        // One allocation for each make(): the list and its first room come together, and neither
        // list has outgrown its room yet.
        EXPECT_EQ(counter.count(), 2u);
        EXPECT_EQ(list.Capacity(), 4);
        list.Add(element);  // outgrows it
        EXPECT_EQ(counter.count(), 3u);
        EXPECT_EQ(list.Capacity(), 8);

        const List<std::shared_ptr<int32_t>> alias = list;
        EXPECT_FALSE(list.is_only_handle());
        list = {};
        EXPECT_TRUE(alias.is_only_handle());
        // One local owner, five slots of the list that alias holds and six of sized: 1 + 5 + 6 =
        // 12.
        EXPECT_EQ(element.use_count(), 12);  // the alias keeps the list
    }
    EXPECT_EQ(element.use_count(), 1);
    EXPECT_EQ((List<std::array<char, 33>>::make().Capacity()), 0);  // no room made for large elements
}

TEST(ListHandle, GivesItsBlockBackAtTheSizeItWasMadeWithAfterOutgrowingIt)
{
    using Record = std::array<char, 27>;  // a size no other list of this binary has
    auto list = List<Record>::make();
    // Kept only to compare addresses; it must not be read through once the list has outgrown this
    // room.
    const Record* firstRoom = list.data();
    for (int i = 0; i < 5; ++i) list.Add(Record{});
    ASSERT_NE(list.data(), firstRoom);
    list = {};
    // The block went back to the pool's class of the list it was made as, so
    // the next such list is made in it.
    EXPECT_EQ(List<Record>::make().data(), firstRoom);
}

TEST(ListHandle, InsertsRemovesAndMovesItsElementsToRoomOfAnySize)
{
    const auto texts = [](const List<std::string>& list) { return std::vector<std::string>(list.begin(), list.end()); };
    auto list = List<std::string>{"a", "b", "c", "d"};
    EXPECT_EQ(list.Capacity(), 4);
    list.Insert(1, "x");
    // An index equal to the count is allowed and appends.
    list.Insert(5, "z");
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "x", "b", "c", "d", "z"}));
    list.RemoveAt(0);
    // After RemoveAt the list is x b c d z; two elements from index 1 are b and c.
    list.RemoveRange(1, 2);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"x", "d", "z"}));
    // Each argument alone is in range, but 2 + 2 runs past the three elements.
    EXPECT_THROW(list.RemoveRange(2, 2), ArgumentException);
    EXPECT_THROW(list.set_Capacity(2), ArgumentOutOfRangeException);
    // Goes through an exact fit, a growth and a shrink back to the count; the elements must
    // survive each move.
    for (const int32_t capacity : {3, 20, 3}) {
        list.set_Capacity(capacity);
        EXPECT_EQ(list.Capacity(), capacity);
        EXPECT_EQ(texts(list), (std::vector<std::string>{"x", "d", "z"}));
    }
    list.Clear();
    list.set_Capacity(0);
    // With the capacity given up there is nothing to double, so growth starts again at 4.
    list.Add("again");
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list[0], "again");

    // AddRange grows once, to twice the count or the count it needs.
    auto numbers = List<int32_t>::make(2);
    const int32_t values[] = {1, 2, 3, 4, 5};
    numbers.AddRange(values, 2);
    // Needs 3, and twice the count of 2 is 4, so 4 wins.
    numbers.AddRange(values, 1);
    EXPECT_EQ(numbers.Capacity(), 4);
    // Needs 3 + 5 = 8, more than twice the count of 3, so it grows to exactly 8.
    numbers.AddRange(values, 5);
    EXPECT_EQ(numbers.Capacity(), 8);
    EXPECT_EQ(numbers.Count(), 8);
    EXPECT_EQ(numbers[7], 5);
}

TEST(ListHandle, EveryChangeMovesTheWriteStampAndInPlaceAccessDoesOnceWatched)
{
    using Change = void (*)(const List<int32_t>&);
    const std::pair<const char*, Change> changes[] = {
        {"Add", [](const List<int32_t>& l) { l.Add(9); }},
        {"AddRange", [](const List<int32_t>& l) { const int32_t v[] = {9}; l.AddRange(v, 1); }},
        {"Insert", [](const List<int32_t>& l) { l.Insert(0, 9); }},
        {"RemoveAt", [](const List<int32_t>& l) { l.RemoveAt(0); }},
        {"RemoveRange", [](const List<int32_t>& l) { l.RemoveRange(0, 2); }},
        {"Remove", [](const List<int32_t>& l) { l.Remove(2); }},
        {"Clear", [](const List<int32_t>& l) { l.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh list for each change, so that the value 2 is there to remove and the ranges fit
        // whatever ran before.
        const auto list = List<int32_t>{1, 2, 3};
        const uint64_t before = list.write_stamp();
        change(list);
        EXPECT_NE(list.write_stamp(), before) << name;
    }
    // Element access changes nothing until a reader watches the list; then
    // every access that could write in place counts.
    const auto list = List<int32_t>{1, 2, 3};
    const uint64_t unwatched = list.write_stamp();
    list[0] = 5;
    *list.data() = 6;
    EXPECT_EQ(list.write_stamp(), unwatched);
    using Access = void (*)(const List<int32_t>&);
    const std::pair<const char*, Access> accesses[] = {
        {"operator[]", [](const List<int32_t>& l) { l[1] = 7; }},
        {"data", [](const List<int32_t>& l) { l.data()[1] = 7; }},
        {"begin", [](const List<int32_t>& l) { *l.begin() = 7; }},
        {"end", [](const List<int32_t>& l) { l.end()[-1] = 7; }},
        {"range for", [](const List<int32_t>& l) { for (int32_t& v : l) v = 7; }},
    };
    for (const auto& [name, access] : accesses) {
        // Taken anew for each access, so that each one has to move the stamp itself and cannot
        // pass on its predecessor's change.
        const uint64_t seen = list.watch();
        access(list);
        EXPECT_NE(list.write_stamp(), seen) << name;
    }
    // Reads that cannot write leave it; a copy of the handle shares it.
    const uint64_t seen = list.watch();
    EXPECT_EQ(list.Count(), 3);
    // The range-for access above left 7 in every slot. The search must not go through the element
    // access that counts as a write.
    EXPECT_TRUE(list.Contains(7));
    const List<int32_t> alias = list;
    EXPECT_EQ(alias.write_stamp(), seen);
    EXPECT_EQ(list.write_stamp(), seen);
}
