#pragma once
// ListOfStruct<T>: a list object of value records kept inline in a
// DynamicArray_s<T>. Callers read and change records in place through
// Array()[i] for i below Count(); the storage is kept by clear, so a list made
// once and cleared every frame allocates only while it grows.
//
// Array() after an add that grows the list is a new storage: a handle or slot
// reference taken before it no longer reaches the list. The walker
// IteratorStruct (a plain value) fixes its end when made, so records appended
// during the walk are not visited, and remove() drops the current record
// without losing or repeating one. Deliberately not a C++ range: walk with
// Iterator() or with Array() and Count().
// Not copyable (it is one shared object; hold it by reference or pointer).
// Not synchronised: one thread at a time per list.

#include "core/dynamic_array.h"

template <class T>
class ListOfStruct {
public:
    struct IteratorStruct {
        ListOfStruct* list;
        int32_t index;
        int32_t endCount;

        explicit IteratorStruct(ListOfStruct& walked) : list(&walked), index(-1), endCount(walked.Count()) {}

        bool MoveNext() { return ++index < endCount; }
        int32_t Index() const { return index; }
        void remove()
        {
            list->_array.remove_at(index);
            --index;
            --endCount;
        }
    };

    DynamicArray_s<T> _array;

    ListOfStruct() { _array.init(); }
    explicit ListOfStruct(int32_t capacity) { _array.init(capacity); }
    ListOfStruct(const ListOfStruct&) = delete;
    ListOfStruct& operator=(const ListOfStruct&) = delete;

    const ::Array<T>& Array() const { return _array.array; }
    int32_t Count() const { return _array.count; }
    bool IsEmpty() const { return _array.count == 0; }
    IteratorStruct Iterator() { return IteratorStruct(*this); }

    void add(const T& value) { _array.add(value); }
    void clear() { _array.clear(); }

    // Slots entering the count keep what they hold: the zero value after clear,
    // earlier contents after a lowering by this same operation.
    void set_count_without_clearing_memory(int32_t count)
    {
        if (count < 0) throw ArgumentOutOfRangeException("count");
        const int32_t length = _array.array.Length();
        if (length < count) _array.set_capacity(DynamicArray_s<T>::calculate_new_ensure_capacity(length, count));
        _array.count = count;
    }
};
