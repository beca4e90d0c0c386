#pragma once
// DynamicArray_s<T>: a growable array held by value, a storage array plus the
// count of slots in use. The storage only grows (4, 8, 16 ... capped at
// 0x7FEFFFFF, or exactly what a larger request needs); clear, removals and
// refilling up to the capacity allocate nothing, and every empty instance
// shares one zero-length array per element type.
//
// A value whose fields are all zero has no storage: call init before anything
// else (ListOfStruct<T> does). Replacing the storage (growth, set_capacity)
// leaves earlier copies of `array` and references to its slots on the old
// storage: take `array` anew after any operation that may grow it.
// Slot access is checked against the storage length (IndexOutOfRangeException);
// removals check their index against the count (ArgumentOutOfRangeException).
// Not synchronised: one thread at a time per value.

#include "core/array.h"

#include <algorithm>
#include <cstdint>
#include <utility>

template <class T>
struct DynamicArray_s {
    ::Array<T> array;
    int32_t count = 0;

    static const ::Array<T>& emptyArray() { return ::Array<T>::empty(); }

    void init() { array = emptyArray(); }
    void init(int32_t capacity) { array = capacity != 0 ? ::Array<T>(capacity) : emptyArray(); }

    // The growth rule: 4 from nothing, else double (read as unsigned, capped at
    // 0x7FEFFFFF so an overflowing doubling is capped too), at least `needed`.
    static int32_t calculate_new_ensure_capacity(int32_t current, int32_t needed)
    {
        constexpr uint32_t maxLength = 0x7FEFFFFF;
        int32_t candidate = 4;
        if (current != 0) {
            const uint32_t doubled = static_cast<uint32_t>(current) * 2u;
            candidate = static_cast<int32_t>(std::min(doubled, maxLength));
        }
        return std::max(candidate, needed);
    }

    void set_capacity(int32_t capacity)
    {
        if (capacity == array.Length()) return;
        if (capacity <= 0 && count == 0) {
            array = emptyArray();
            return;
        }
        if (capacity < count) throw ArgumentException("capacity was less than the current size.", "capacity");
        ::Array<T> grown(capacity);
        std::copy_n(array.data(), count, grown.data());
        array = std::move(grown);
    }

    void ensure_capacity(int32_t needed)
    {
        const int32_t length = array.Length();
        if (length < needed) set_capacity(calculate_new_ensure_capacity(length, needed));
    }

    void add(const T& value)
    {
        if (count == array.Length()) {
            const ::Array<T> previous = array;  // value may be a slot of the storage being replaced
            ensure_capacity(count + 1);
            array.data()[count++] = value;
            return;
        }
        array.data()[count++] = value;
    }

    void clear()
    {
        if (count <= 0) return;
        std::fill_n(array.data(), count, T{});
        count = 0;
    }

    T& get_value(int32_t index) const { return array[index]; }
    void set_value(int32_t index, const T& value) const { array[index] = value; }
    T& get_top() const { return array[count - 1]; }

    T pop()
    {
        if (count <= 0) throw IndexOutOfRangeException();
        --count;
        T top = std::move(array.data()[count]);
        array.data()[count] = T{};
        return top;
    }

    void remove_at(int32_t index)
    {
        check_in_use(index);
        T* slots = array.data();
        --count;
        std::move(slots + index + 1, slots + count + 1, slots + index);
        slots[count] = T{};
    }

    // Constant time: the last element takes the freed place.
    void unordered_remove_at(int32_t index)
    {
        check_in_use(index);
        T* slots = array.data();
        --count;
        if (index < count) slots[index] = std::move(slots[count]);
        slots[count] = T{};
    }

private:
    void check_in_use(int32_t index) const
    {
        if (index < 0 || index >= count) throw ArgumentOutOfRangeException("index");
    }
};
