#pragma once
// List<T>: the program's general-purpose growable list object. Like Array<T>
// it is a handle: copies share one list, a default-constructed handle is
// missing (null), distinct from an empty list, and a handle kept after its
// owner replaced the list keeps the old list alive instead of dangling.
//
// Index access is checked: outside 0..Count-1 raises ArgumentOutOfRangeException
// ("index"); a missing list raises NullReferenceException. Searches use
// default_equals (a NaN finds a NaN). Capacity can be set (not below Count:
// ArgumentOutOfRangeException "value"). Not synchronised: one thread at a
// time per list (handles may be copied and dropped anywhere).
//
// Storage: a list is made as one block holding its handles' count and its
// first room, so making one allocates once. make(n), from_range and a list of
// values have room for exactly their elements; make() for four elements of
// up to 32 bytes each, none for larger ones. Storage then grows by doubling
// from 4, each time into room of its own, and is kept by Clear, so refilling
// a cleared list allocates nothing. Blocks and rooms come from core/block_pool.h.
//
// Write stamp: a list's storage carries a number that every change made
// through its handles moves on (Add, AddRange, Insert, Remove*, Clear), so a
// reader that keeps something derived from a list (and a handle to it, so
// the storage is not reused) knows it is still current when the handle and
// the stamp are the ones it kept. Once such a reader watches the list
// (watch()), every access that can write an element in place (operator[],
// data(), begin(), end()) moves the stamp on too: writes through a reference
// or pointer are seen as long as it is taken after the reader looked, never
// kept across. Unwatched lists are only read by those accesses, so lists
// read by several threads at once stay unwritten. The stamp is run-time
// only: no copy, equality, text or stored form sees it.

#include "core/block_pool.h"
#include "core/default_equality.h"
#include "core/exceptions.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class List {
    // Booleans are stored as bytes, so that operator[] always yields a real
    // reference.
    using Slot = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;
    using Reference = std::conditional_t<std::is_same_v<T, bool>, bool&, T&>;

    // The list its handles share: their count, then the elements, which lie
    // in the room made with the list (right after this header, in the same
    // block) until they outgrow it.
    struct Shared {
        std::atomic<int32_t> handles;
        int32_t count;
        int32_t capacity;
        int32_t firstRoom;  // the block's own room, which sizes the block
        Slot* items;
        // The write stamp, moved on by two; bit 0: a reader watches it.
        uint64_t writes;
    };
    using RoomAllocator = block_pool::PooledAllocator<Slot>;

public:
    using value_type = T;

    List() = default;
    List(std::nullptr_t) {}
    List(std::initializer_list<T> values) : _shared(create(static_cast<int32_t>(values.size())))
    {
        std::uninitialized_copy(values.begin(), values.end(), _shared->items);
        _shared->count = static_cast<int32_t>(values.size());
    }
    List(const List& other) noexcept : _shared(other._shared)
    {
        if (_shared) _shared->handles.fetch_add(1, std::memory_order_relaxed);
    }
    List(List&& other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}
    List& operator=(const List& other) noexcept
    {
        List(other).swap(*this);
        return *this;
    }
    List& operator=(List&& other) noexcept
    {
        List(std::move(other)).swap(*this);
        return *this;
    }
    ~List() { release(_shared); }

    static List make(int32_t capacity = 0)
    {
        List list;
        list._shared = create(capacity > 0 ? capacity : first_room_size());
        return list;
    }
    // A new list of the elements of [first, last), moved out of them, with
    // room for exactly those: one allocation, however many.
    template <class Iterator>
    static List from_range(Iterator first, Iterator last)
    {
        List list;
        list._shared = create(static_cast<int32_t>(std::distance(first, last)));
        std::uninitialized_move(first, last, list._shared->items);
        list._shared->count = list._shared->capacity;
        return list;
    }

    bool is_null() const { return !_shared; }
    explicit operator bool() const { return _shared != nullptr; }
    bool same_instance(const List& other) const { return _shared == other._shared; }
    // No other handle shares this list (false for a missing one).
    bool is_only_handle() const { return _shared && _shared->handles.load(std::memory_order_relaxed) == 1; }
    friend bool operator==(const List& a, std::nullptr_t) { return a.is_null(); }

    int32_t Count() const { return shared().count; }
    int32_t Capacity() const { return shared().capacity; }
    void set_Capacity(int32_t capacity) const
    {
        Shared& s = shared();
        if (capacity < s.count) throw ArgumentOutOfRangeException("value");
        if (capacity != s.capacity) move_to_room(s, capacity);
    }

    Reference operator[](int32_t index) const
    {
        check_index(index);
        touched(*_shared);
        return reinterpret_cast<Reference>(_shared->items[index]);
    }

    // The write stamp (see above); the same value means no change since.
    uint64_t write_stamp() const { return shared().writes; }
    // Makes in-place element access move the stamp on too, from now on;
    // gives the stamp.
    uint64_t watch() const
    {
        Shared& s = shared();
        s.writes |= 1;
        return s.writes;
    }

    void Add(const T& value) const { insert_slot(Count(), value); }
    // Appends count elements held elsewhere (not in this list), growing at
    // most once.
    void AddRange(const T* values, int32_t count) const
    {
        Shared& s = shared();
        if (count > s.capacity - s.count) move_to_room(s, s.count + std::max(s.count, count));
        std::uninitialized_copy_n(reinterpret_cast<const Slot*>(values), count, s.items + s.count);
        s.count += count;
        changed(s);
    }
    void Add(T&& value) const { insert_slot(Count(), std::move(value)); }
    void Insert(int32_t index, const T& value) const
    {
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
        insert_slot(index, value);
    }
    void RemoveAt(int32_t index) const
    {
        check_index(index);
        remove_slots(index, 1);
    }
    void RemoveRange(int32_t index, int32_t count) const
    {
        if (index < 0) throw ArgumentOutOfRangeException("index");
        if (count < 0) throw ArgumentOutOfRangeException("count");
        if (Count() - index < count) throw ArgumentException("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.");
        remove_slots(index, count);
    }
    // Removes the first element equal to value; false when there is none.
    bool Remove(const T& value) const
    {
        const int32_t index = IndexOf(value);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    int32_t IndexOf(const T& value) const
    {
        const Shared& s = shared();
        for (int32_t i = 0; i < s.count; ++i)
            if (default_equals(static_cast<const T&>(s.items[i]), value)) return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    void Clear() const
    {
        Shared& s = shared();
        std::destroy_n(s.items, s.count);
        s.count = 0;
        changed(s);
    }

    // The elements, side by side.
    T* data() const { return reinterpret_cast<T*>(touched(shared()).items); }
    Slot* begin() const { return touched(shared()).items; }
    Slot* end() const { return touched(shared()).items + _shared->count; }

private:
    // The room make() gives: small elements' first growth, made in advance.
    static constexpr int32_t first_room_size() { return sizeof(Slot) <= 32 ? 4 : 0; }
    static constexpr size_t room_offset() { return (sizeof(Shared) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot); }
    static Slot* first_room(Shared& s) { return reinterpret_cast<Slot*>(reinterpret_cast<char*>(&s) + room_offset()); }
    static size_t block_size(int32_t room) { return room_offset() + static_cast<size_t>(room) * sizeof(Slot); }

    static Shared* create(int32_t room)
    {
        static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the block's room is aligned as operator new aligns");
        void* block = block_pool::allocate(block_size(room));
        auto* s = ::new (block) Shared{{1}, 0, room, room, nullptr, 0};
        s->items = first_room(*s);
        return s;
    }
    static void release(Shared* s) noexcept
    {
        if (!s) return;
        // The last handle needs no atomic step: nothing else can reach the
        // list to raise its count.
        if (s->handles.load(std::memory_order_acquire) != 1 && s->handles.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        std::destroy_n(s->items, s->count);
        if (s->items != first_room(*s)) RoomAllocator().deallocate(s->items, static_cast<size_t>(s->capacity));
        const size_t size = block_size(s->firstRoom);
        s->~Shared();
        block_pool::deallocate(s, size);
    }
    void swap(List& other) noexcept { std::swap(_shared, other._shared); }

    Shared& shared() const
    {
        if (!_shared) throw NullReferenceException();
        return *_shared;
    }
    void check_index(int32_t index) const
    {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    }
    static void changed(Shared& s) { s.writes += 2; }
    // An access that may write in place: a change for a watched list.
    static Shared& touched(Shared& s)
    {
        if (s.writes & 1) s.writes += 2;
        return s;
    }

    // The elements move to room of their own for exactly `capacity` (at least
    // their count).
    static void move_to_room(Shared& s, int32_t capacity)
    {
        Slot* room = capacity > 0 ? RoomAllocator().allocate(static_cast<size_t>(capacity)) : first_room(s);
        try {
            if constexpr (std::is_nothrow_move_constructible_v<Slot> || !std::is_copy_constructible_v<Slot>)
                std::uninitialized_move_n(s.items, s.count, room);
            else
                std::uninitialized_copy_n(s.items, s.count, room);
        } catch (...) {
            if (capacity > 0) RoomAllocator().deallocate(room, static_cast<size_t>(capacity));
            throw;
        }
        std::destroy_n(s.items, s.count);
        if (s.items != first_room(s)) RoomAllocator().deallocate(s.items, static_cast<size_t>(s.capacity));
        s.items = room;
        s.capacity = capacity;
    }
    template <class V>
    void insert_slot(int32_t index, V&& value) const
    {
        Shared& s = shared();
        if (s.count < s.capacity && index == s.count) {
            ::new (static_cast<void*>(s.items + s.count)) Slot(std::forward<V>(value));
            ++s.count;
            changed(s);
            return;
        }
        // The value may live in this list's own storage, which growing frees
        // and shifting moves: take it out first.
        Slot taken(std::forward<V>(value));
        if (s.count == s.capacity) move_to_room(s, s.capacity == 0 ? 4 : s.capacity * 2);
        if (index == s.count) {
            ::new (static_cast<void*>(s.items + s.count)) Slot(std::move(taken));
        } else {
            ::new (static_cast<void*>(s.items + s.count)) Slot(std::move(s.items[s.count - 1]));
            std::move_backward(s.items + index, s.items + s.count - 1, s.items + s.count);
            s.items[index] = std::move(taken);
        }
        ++s.count;
        changed(s);
    }
    void remove_slots(int32_t index, int32_t count) const
    {
        Shared& s = *_shared;
        std::move(s.items + index + count, s.items + s.count, s.items + index);
        std::destroy_n(s.items + s.count - count, count);
        s.count -= count;
        changed(s);
    }

    Shared* _shared = nullptr;
};
