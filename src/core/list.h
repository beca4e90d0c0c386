#pragma once
// List<T>: the program's general-purpose growable list object. Like Array<T>
// it is a handle: copies share one list, a default-constructed handle is
// missing (null), distinct from an empty list, and a handle kept after its
// owner replaced the list keeps the old list alive instead of dangling.
//
// Index access is checked: outside 0..Count-1 raises ArgumentOutOfRangeException
// ("index"); a missing list raises NullReferenceException. Storage grows by
// doubling from 4 and is kept by Clear, so refilling a cleared list allocates
// nothing. Searches use default_equals (a NaN finds a NaN). Capacity can be
// set (not below Count: ArgumentOutOfRangeException "value"). Not
// synchronised: one thread at a time per list.

#include "core/default_equality.h"
#include "core/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class List {
    // std::vector<bool> hands out proxies; store booleans as bytes so that
    // operator[] always yields a real reference.
    using Slot = std::conditional_t<std::is_same_v<T, bool>, unsigned char, T>;
    using Reference = std::conditional_t<std::is_same_v<T, bool>, bool&, T&>;

public:
    using value_type = T;

    List() = default;
    List(std::nullptr_t) {}
    List(std::initializer_list<T> values) : _items(std::make_shared<std::vector<Slot>>(values.begin(), values.end())) {}
    static List make(int32_t capacity = 0)
    {
        List list;
        list._items = std::make_shared<std::vector<Slot>>();
        if (capacity > 0) list._items->reserve(static_cast<size_t>(capacity));
        return list;
    }
    // A new list of the elements of [first, last), moved out of them, with
    // room for exactly those: one allocation for the elements, however many.
    template <class Iterator>
    static List from_range(Iterator first, Iterator last)
    {
        List list;
        list._items = std::make_shared<std::vector<Slot>>(std::make_move_iterator(first), std::make_move_iterator(last));
        return list;
    }

    bool is_null() const { return !_items; }
    explicit operator bool() const { return static_cast<bool>(_items); }
    bool same_instance(const List& other) const { return _items == other._items; }
    // No other handle shares this list (false for a missing one).
    bool is_only_handle() const { return _items.use_count() == 1; }
    friend bool operator==(const List& a, std::nullptr_t) { return a.is_null(); }

    int32_t Count() const { return static_cast<int32_t>(items().size()); }
    int32_t Capacity() const { return static_cast<int32_t>(items().capacity()); }
    void set_Capacity(int32_t capacity) const
    {
        auto& v = items();
        if (capacity < static_cast<int32_t>(v.size())) throw ArgumentOutOfRangeException("value");
        if (capacity > static_cast<int32_t>(v.capacity())) {
            v.reserve(static_cast<size_t>(capacity));
        } else if (capacity < static_cast<int32_t>(v.capacity())) {
            std::vector<Slot> smaller;
            smaller.reserve(static_cast<size_t>(capacity));
            smaller.assign(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
            v.swap(smaller);
        }
    }

    Reference operator[](int32_t index) const
    {
        check_index(index);
        return reinterpret_cast<Reference>(items()[static_cast<size_t>(index)]);
    }

    void Add(const T& value) const { insert_slot(Count(), value); }
    // Appends count elements held elsewhere (not in this list), growing at
    // most once.
    void AddRange(const T* values, int32_t count) const
    {
        auto& v = items();
        const auto* first = reinterpret_cast<const Slot*>(values);
        v.insert(v.end(), first, first + count);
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
        items().erase(items().begin() + index);
    }
    void RemoveRange(int32_t index, int32_t count) const
    {
        if (index < 0) throw ArgumentOutOfRangeException("index");
        if (count < 0) throw ArgumentOutOfRangeException("count");
        if (Count() - index < count) throw ArgumentException("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection.");
        items().erase(items().begin() + index, items().begin() + index + count);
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
        const auto& v = items();
        for (size_t i = 0; i < v.size(); ++i)
            if (default_equals(static_cast<const T&>(v[i]), value)) return static_cast<int32_t>(i);
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    void Clear() const { items().clear(); }

    // The elements, side by side.
    T* data() const { return reinterpret_cast<T*>(items().data()); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }

private:
    std::vector<Slot>& items() const
    {
        if (!_items) throw NullReferenceException();
        return *_items;
    }
    void check_index(int32_t index) const
    {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("index");
    }
    template <class V>
    void insert_slot(int32_t index, V&& value) const
    {
        auto& v = items();
        if (v.size() < v.capacity()) {
            v.insert(v.begin() + index, std::forward<V>(value));
            return;
        }
        // The value may live in this list's own storage, which growing frees:
        // take it out first.
        Slot taken(std::forward<V>(value));
        v.reserve(v.empty() ? 4 : v.capacity() * 2);
        v.insert(v.begin() + index, std::move(taken));
    }

    std::shared_ptr<std::vector<Slot>> _items;
};
