#pragma once
// Array<T>: the program's fixed-length array object. It is a handle: copies
// share one storage, a default-constructed handle is missing (null), which is
// observably different from a zero-length array. Replacing the storage held by
// a field (growth, re-reading a record) leaves other handles on the old
// storage: it stays alive as long as they hold it, so no handle ever dangles.
//
// Element access is bounds-checked (IndexOutOfRangeException); using a missing
// array raises NullReferenceException. Creating an array allocates once (the
// elements and their use count share one block, from core/block_pool.h);
// element access, walking and copying handles allocate nothing.
// Not synchronised: one thread at a time per storage.

#include "core/block_pool.h"
#include "core/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

template <class T>
class Array {
public:
    using value_type = T;

    Array() = default;
    Array(std::nullptr_t) {}
    // A new zero-filled (value-initialised) array of the given length.
    explicit Array(int32_t length)
    {
        if (length < 0) throw OverflowException();
        _length = length;
        _items = std::allocate_shared<T[]>(block_pool::PooledAllocator<T>(), static_cast<size_t>(length));
    }
    Array(std::initializer_list<T> values) : Array(static_cast<int32_t>(values.size()))
    {
        std::copy(values.begin(), values.end(), _items.get());
    }
    static Array from(const std::vector<T>& values)
    {
        Array result(static_cast<int32_t>(values.size()));
        std::copy(values.begin(), values.end(), result._items.get());
        return result;
    }
    // The one zero-length array per element type, shared by every empty user.
    static const Array& empty()
    {
        static const Array instance(0);
        return instance;
    }

    bool is_null() const { return !_items; }
    explicit operator bool() const { return static_cast<bool>(_items); }
    int32_t Length() const
    {
        check_present();
        return _length;
    }

    T& operator[](int32_t index) const
    {
        check_present();
        if (index < 0 || index >= _length) throw IndexOutOfRangeException();
        return _items[static_cast<size_t>(index)];
    }

    T* data() const { return _items.get(); }
    T* begin() const { return _items.get(); }
    T* end() const { return _items.get() + (_items ? _length : 0); }

    // Identity, as the program compares arrays: the same storage, or both missing.
    bool same_instance(const Array& other) const { return _items == other._items; }
    // No other handle shares this storage (false for a missing array).
    bool is_only_handle() const { return _items.use_count() == 1; }
    friend bool operator==(const Array& a, std::nullptr_t) { return a.is_null(); }

    // A new array with the same elements (element copies, not deep copies).
    Array clone() const
    {
        if (is_null()) return {};
        Array copy(_length);
        std::copy(begin(), end(), copy._items.get());
        return copy;
    }

private:
    void check_present() const
    {
        if (!_items) throw NullReferenceException();
    }

    std::shared_ptr<T[]> _items;
    int32_t _length = 0;
};

// The length of a possibly missing array, counting a missing one as empty.
template <class T>
int32_t length_or_zero(const Array<T>& array)
{
    return array.is_null() ? 0 : array.Length();
}
