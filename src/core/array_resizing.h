#pragma once
// array: operations that change the length of an Array<T> held in the
// caller's variable (passed by reference) by replacing it with a new array.
// Each replacement allocates the new array; an unchanged length allocates
// nothing. A missing array counts as length 0 where noted. Handles others
// hold keep the old storage (remove_at first shifts the old storage in place).
// Errors: a negative length raises ArgumentOutOfRangeException ("newSize"); an
// index outside the array raises IndexOutOfRangeException.
// Not synchronised: one thread at a time per array.

#include "core/array.h"
#include "core/dynamic_array.h"

#include <algorithm>
#include <utility>

namespace array {

template <class T>
void resize(Array<T>& arr, int32_t length)
{
    if (length < 0) throw ArgumentOutOfRangeException("newSize", "Non-negative number required.");
    if (arr.is_null()) {
        arr = Array<T>(length);
        return;
    }
    if (arr.Length() == length) return;
    Array<T> resized(length);
    std::copy_n(arr.data(), std::min(arr.Length(), length), resized.data());
    arr = std::move(resized);
}

// Grows by the rule of DynamicArray_s (4 from empty, else double, at least
// `needed`); the caller keeps its own count of the slots in use.
template <class T>
void ensure_capacity(Array<T>& arr, int32_t needed)
{
    const int32_t length = length_or_zero(arr);
    if (length < needed) resize(arr, DynamicArray_s<T>::calculate_new_ensure_capacity(length, needed));
}

// One more zero-valued slot; returns its index.
template <class T>
int32_t add(Array<T>& arr)
{
    const int32_t index = length_or_zero(arr);
    resize(arr, index + 1);
    return index;
}

template <class T>
int32_t add(Array<T>& arr, const T& value)
{
    const Array<T> previous = arr;  // value may be an element of the array being replaced
    const int32_t index = add(arr);
    arr.data()[index] = value;
    return index;
}

// `other` is taken by value: appending an array to itself stays correct.
template <class T>
void add_range(Array<T>& arr, const Array<T> other)
{
    if (other.is_null() || other.Length() == 0) return;
    const int32_t length = length_or_zero(arr);
    resize(arr, length + other.Length());
    std::copy(other.begin(), other.end(), arr.data() + length);
}

template <class T>
void insert(Array<T>& arr, int32_t index, const T& value)
{
    const int32_t length = length_or_zero(arr);
    if (index < 0 || index > length) throw IndexOutOfRangeException();
    const Array<T> previous = arr;
    resize(arr, length + 1);
    T* slots = arr.data();
    std::move_backward(slots + index, slots + length, slots + length + 1);
    slots[index] = value;
}

template <class T>
void remove_at(Array<T>& arr, int32_t index)
{
    const int32_t length = arr.Length();
    if (index < 0 || index >= length) throw IndexOutOfRangeException();
    T* slots = arr.data();
    std::move(slots + index + 1, slots + length, slots + index);
    resize(arr, length - 1);
}

}  // namespace array
