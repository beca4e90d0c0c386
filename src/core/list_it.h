#pragma once
// ListIt_s<T>: a walker held by value over a List<T> that lets the current
// element be removed during the walk. The count is read anew at every step, so
// elements appended during the walk are visited; remove() drops the current
// element and the next step lands on the one that moved into its place. A
// removal by other code at or before the current position skips one element.
//
//     for (auto it = utils::begin(list); it.next();) if (dead(it.Value())) it.remove();
//
// empty() is a shared walker over a list of its own that stays empty; copy it,
// never add to its list. Value() outside 0..count-1 raises
// ArgumentOutOfRangeException. Not synchronised: one thread per walked list.

#include "core/list.h"

#include <utility>

template <class T>
struct ListIt_s {
    List<T> list;
    int32_t index = -1;

    explicit ListIt_s(List<T> walked) : list(std::move(walked)) {}

    static const ListIt_s& empty()
    {
        static const ListIt_s instance(List<T>::make());
        return instance;
    }

    bool next() { return ++index < list.Count(); }
    int32_t Index() const { return index; }
    decltype(auto) Value() const { return list[index]; }
    void set_Value(const T& value) const { list[index] = value; }

    void remove()
    {
        list.RemoveAt(index);
        --index;
    }
};
