/*
 * Pins down the growable array, the list of structs built on it, and the walkers that remove
 * elements while stepping. The checks look at storage as well as contents: its length, whether two
 * handles share the same instance, and what freed slots hold. The walkers differ on purpose in
 * what they do with elements appended during a walk, so code that moves from one to another
 * changes behaviour.
 */
#include "core/array_it.h"
#include "core/dynamic_array.h"
#include "core/list_it.h"
#include "core/list_of_struct.h"
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rumble {
    int id = 0;
    int frames = 0;
    bool operator==(const Rumble&) const = default;
};

template <class T>
std::vector<T> contents(const ListOfStruct<T>& list)
{
    // Copies the first Count() elements, since the storage may be longer than the list and hold
    // stale or zeroed slots behind them.
    return std::vector<T>(list.Array().begin(), list.Array().begin() + list.Count());
}

}  // namespace

TEST(DynamicArray, GrowthRule)
{
    struct Case {
        int32_t current, needed, expected;
    };
    // The result is the larger of twice the current capacity and the needed one, with a minimum of
    // 4: 4 and 5 give 8, 4 and 10 give 10, 0 and 1 give 4. Doubling 0x40000000 would overflow
    // int32_t, so the result is held at 0x7FEFFFFF; a negative current capacity ends at the same
    // cap.
    for (const Case& c : {Case{0, 1, 4}, Case{4, 5, 8}, Case{8, 9, 16}, Case{4, 10, 10}, Case{0, 7, 7},
                          Case{0x40000000, 1, 0x7FEFFFFF}, Case{0x7FEFFFFF, 0x7FEFFFFF, 0x7FEFFFFF},
                          Case{-1, 3, 0x7FEFFFFF}}) {
        EXPECT_EQ(DynamicArray_s<int>::calculate_new_ensure_capacity(c.current, c.needed), c.expected)
            << c.current << " " << c.needed;
    }
}

TEST(DynamicArray, EnsureCapacityAndSetCapacity)
{
    DynamicArray_s<int> a;
    a.init(4);
    // Asking for less than the present length never shrinks the storage.
    a.ensure_capacity(3);
    EXPECT_EQ(a.array.Length(), 4);
    a.ensure_capacity(10);
    EXPECT_EQ(a.array.Length(), 10);

    a.add(1);
    a.add(2);
    a.add(3);
    // Three elements are stored, so a capacity below 3 throws instead of cutting them off.
    EXPECT_THROW(a.set_capacity(2), ArgumentException);
    EXPECT_THROW(a.set_capacity(0), ArgumentException);
    // A second handle to the same storage, kept to detect a reallocation by identity.
    const Array<int> before = a.array;
    a.set_capacity(10);  // the same length: nothing
    EXPECT_TRUE(a.array.same_instance(before));
    a.set_capacity(3);
    EXPECT_EQ(a.array.Length(), 3);
    EXPECT_EQ(a.array[2], 3);
    a.clear();
    // With the list empty, a negative capacity is accepted and means no storage, which is the
    // shared empty array.
    a.set_capacity(-5);
    EXPECT_TRUE(a.array.same_instance(DynamicArray_s<int>::emptyArray()));
}

TEST(DynamicArray, RemovalsPopAndTop)
{
    DynamicArray_s<char> a;
    a.init();
    for (char c : {'a', 'b', 'c'}) a.add(c);
    a.remove_at(0);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.get_value(0), 'b');
    EXPECT_EQ(a.get_value(1), 'c');
    EXPECT_EQ(a.get_value(2), '\0');  // the freed slot is zeroed

    a.clear();
    for (char c : {'a', 'b', 'c'}) a.add(c);
    // Fills the hole with the last element instead of shifting: a, b, c becomes c, b, and the
    // vacated last slot is zeroed.
    a.unordered_remove_at(0);
    EXPECT_EQ(a.get_value(0), 'c');
    EXPECT_EQ(a.get_value(1), 'b');
    EXPECT_EQ(a.get_value(2), '\0');
    // Removal is checked against the count of 2, so slot 2 is refused although the storage has it.
    EXPECT_THROW(a.remove_at(2), ArgumentOutOfRangeException);
    EXPECT_THROW(a.unordered_remove_at(-1), ArgumentOutOfRangeException);

    EXPECT_EQ(a.pop(), 'b');
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.get_top(), 'c');
    EXPECT_EQ(a.pop(), 'c');
    EXPECT_THROW(a.pop(), IndexOutOfRangeException);
    // The failed pop must not have lowered the count to -1.
    EXPECT_EQ(a.count, 0);
    EXPECT_THROW(a.get_top(), IndexOutOfRangeException);
    // Reading is checked against the storage length and not the count: slot 2 was readable above
    // with two elements stored, slot 4 lies past the end.
    EXPECT_THROW(a.get_value(4), IndexOutOfRangeException);
}

TEST(DynamicArray, AddingAnElementOfItsOwnFullStorage)
{
    // Vectors are used because they own memory: if growth moved the old elements away before
    // copying the argument, the new element would come out empty or broken, which an int might
    // hide.
    DynamicArray_s<std::vector<int>> a;
    a.init();
    for (int i = 0; i < 4; ++i) a.add(std::vector<int>(3, i));
    a.add(a.get_value(1));  // grows: the argument lives in the storage being replaced
    EXPECT_EQ(a.get_value(4), std::vector<int>(3, 1));
}

TEST(ListOfStruct, StartsOnTheSharedEmptyArrayAndGrowsByDoubling)
{
    ListOfStruct<int> list(0);
    EXPECT_TRUE(list.Array().same_instance(DynamicArray_s<int>::emptyArray()));
    EXPECT_TRUE(list.IsEmpty());
    list.add(1);
    EXPECT_EQ(list.Array().Length(), 4);
    for (int i = 2; i <= 4; ++i) list.add(i);
    const Array<int> old = list.Array();
    list.add(5);
    EXPECT_EQ(list.Array().Length(), 8);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
    old[0] = 99;  // storage taken before the growth no longer reaches the list
    EXPECT_EQ(list.Array()[0], 1);
}

TEST(ListOfStruct, SetCountWithoutClearingMemory)
{
    ListOfStruct<char> list;
    for (char c : {'a', 'b', 'c'}) list.add(c);
    // Lowering the count leaves the old values in their slots, so raising it again brings b and c
    // back.
    list.set_count_without_clearing_memory(1);
    list.set_count_without_clearing_memory(3);
    EXPECT_EQ(contents(list), (std::vector<char>{'a', 'b', 'c'}));

    const int32_t length = list.Array().Length();
    // Unlike lowering the count, clear zeroes the used slots while keeping the storage, so the two
    // elements exposed next are '\0'.
    list.clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Array().Length(), length);
    list.set_count_without_clearing_memory(2);
    EXPECT_EQ(contents(list), (std::vector<char>{'\0', '\0'}));

    // Twice the old length falls short of 9, so the needed count itself becomes the new length.
    list.set_count_without_clearing_memory(9);  // beyond the storage: grows to at least 9
    EXPECT_EQ(list.Array().Length(), 9);
    EXPECT_THROW(list.set_count_without_clearing_memory(-1), ArgumentOutOfRangeException);
}

TEST(ListOfStruct, WalkRemovingTheCurrentRecordAndAppendingDuringTheWalk)
{
    ListOfStruct<Rumble> list;
    for (int id : {1, 2, 3}) list.add({id, 10});
    std::vector<int> visited;
    for (auto it = list.Iterator(); it.MoveNext();) {
        // A reference into the storage, so the frame change reaches the list. After the removal
        // below the slot belongs to the following record, so r must not be used past that point.
        Rumble& r = list.Array()[it.Index()];
        visited.push_back(r.id);
        r.frames -= 1;  // changed in place
        if (r.id == 2) {
            // Record 3 moves into the freed slot and the walker steps back, so the next MoveNext
            // still reaches it. The walk's end shrinks along with the list, which keeps the
            // appended record 4 out; its frames stay at 0 as proof.
            it.remove();
            list.add({4, 0});  // appended during the walk: not visited
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(contents(list), (std::vector<Rumble>{{1, 9}, {3, 9}, {4, 0}}));
}

TEST(ListOfStruct, ClearingAndRefillingAllocatesNothing)
{
    ListOfStruct<Rumble> list(16);
    // Created after the list, so the initial allocation of 16 slots is not counted. Each round
    // then fits 16 records into those slots and removes the 8 with even ids in place.
    AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) {
        list.clear();
        for (int i = 0; i < 16; ++i) list.add({i, frame});
        for (auto it = list.Iterator(); it.MoveNext();)
            if (list.Array()[it.Index()].id % 2 == 0) it.remove();
    }
    EXPECT_EQ(counter.count(), 0u);
}

TEST(ListIt, RemovingEveryElementVisitsEachOnceAndSeesAppends)
{
    auto list = List<int>{1, 2, 3};
    std::vector<int> visited;
    // This walker compares with the list's current count at each step, so 4, appended while 1 is
    // being visited, is reached too. That is the opposite of the ListOfStruct walk.
    for (ListIt_s<int> it(list); it.next();) {
        visited.push_back(it.Value());
        if (it.Value() == 1) list.Add(4);  // appended during the walk: visited
        it.remove();
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 0);

    // The walker holds its own handle to the list, so a temporary can be passed and is still
    // reachable through it.list.
    ListIt_s<int> it(List<int>{5});
    EXPECT_THROW(it.Value(), ArgumentOutOfRangeException);  // before the first step
    ASSERT_TRUE(it.next());
    it.set_Value(6);
    EXPECT_EQ(it.list[0], 6);
}

TEST(ArrayIt, RemoveReplacesTheOwnersArrayAndVisitsTheNextElement)
{
    Array<char> owner{'a', 'b', 'c'};
    // Keeps the first array reachable, so the last check can tell a replacement from a change in
    // place.
    const Array<char> original = owner;
    std::vector<char> visited;
    for (ArrayIt_s<char> it(owner); it.next();) {
        visited.push_back(it.Value());
        if (it.Value() == 'b') {
            // An array cannot shrink, so removal builds a shorter one and stores it both in the
            // owner passed in and in the walker. If the two parted, later steps would walk an
            // array the owner no longer has.
            it.remove(owner);
            EXPECT_TRUE(it.Array().same_instance(owner));
        }
    }
    EXPECT_EQ(visited, (std::vector<char>{'a', 'b', 'c'}));
    ASSERT_EQ(owner.Length(), 2);
    EXPECT_EQ(owner[0], 'a');
    EXPECT_EQ(owner[1], 'c');
    EXPECT_FALSE(owner.same_instance(original));
}

TEST(Walkers, EmptyWalkersStopAtOnce)
{
    ListIt_s<int> list = ListIt_s<int>::empty();
    ArrayIt_s<int> array = ArrayIt_s<int>::empty();
    // A walker starts before the first element, so next must be called before the value is read.
    EXPECT_EQ(list.Index(), -1);
    EXPECT_FALSE(list.next());
    EXPECT_FALSE(array.next());
    EXPECT_THROW(array.Value(), IndexOutOfRangeException);
    EXPECT_FALSE(ListIt_s<int>::empty().list.Count());
}
