#pragma once
// ArrayIt_s<T>: a walker held by value over an Array<T> kept in a field, that
// lets the current element be removed during the walk. remove(owner) removes
// it from the caller's variable exactly as array::remove_at does (the variable
// receives a new, shorter array), walks on over that array, and the next step
// lands on the element that moved into the freed place.
//
//     for (auto it = utils::begin(items); it.next();) if (gone(it.Value())) it.remove(items);
//
// empty() is a shared walker over the zero-length array. Value() outside the
// array raises IndexOutOfRangeException. Not synchronised.

#include "core/array.h"
#include "core/array_resizing.h"

#include <utility>

template <class T>
struct ArrayIt_s {
    ::Array<T> thisArray;
    int32_t index = -1;

    explicit ArrayIt_s(::Array<T> walked) : thisArray(std::move(walked)) {}

    static const ArrayIt_s& empty()
    {
        static const ArrayIt_s instance(::Array<T>::empty());
        return instance;
    }

    bool next() { return ++index < thisArray.Length(); }
    int32_t Index() const { return index; }
    T& Value() const { return thisArray[index]; }
    void set_Value(const T& value) const { thisArray[index] = value; }
    const ::Array<T>& Array() const { return thisArray; }

    // `owner` is the caller's variable holding the walked array.
    void remove(::Array<T>& owner)
    {
        array::remove_at(owner, index);
        thisArray = owner;
        --index;
    }
};
