#pragma once
// ArrayDictionary<T>: a table of fixed size from a small integer key
// (0 to size - 1) to a value, held by value around an array of entries. No
// hashing: the key is the array index. A key outside the table raises
// IndexOutOfRangeException. Copies of the table share the entries (the array
// is a handle). Not synchronised.

#include "core/array.h"
#include "core/record.h"

#include <cstdint>
#include <memory>

template <class T>
struct ArrayDictionary {
    struct Entry {
        T value{};
        // No persisted members: an entry is a leaf of the reflection walks.
        friend constexpr auto kex_record(RecordTag<Entry>)
        {
            return record_decl::make_record<Entry, void, record_decl::TypeList<T>>(
                record_decl::RecordKind::Struct, "ArrayDictionary::Entry", 0, false);
        }
    };

    Array<Entry> _array;

    ArrayDictionary() = default;
    explicit ArrayDictionary(int32_t size) : _array(size) {}

    T& operator[](int32_t key) const { return _array[key].value; }
    int32_t Count() const { return _array.Length(); }

    // Entry by entry for this table's keys: the values must be the same
    // objects (identity). Other having fewer entries raises an index error.
    bool sequence_equal(const ArrayDictionary& other) const
    {
        for (int32_t key = 0; key < Count(); ++key)
            if (!same_object((*this)[key], other[key])) return false;
        return true;
    }
    // Writes every entry of this table into the same key of other.
    void copy(const ArrayDictionary& other) const
    {
        for (int32_t key = 0; key < Count(); ++key) other[key] = (*this)[key];
    }

private:
    static bool same_object(const T& a, const T& b)
    {
        if constexpr (requires { a.same_instance(b); }) return a.same_instance(b);
        else return a == b;
    }
};

template <class T>
KEX_GENERIC_STRUCT(ArrayDictionary, (T),
    KEX_FIELD(1, _array))
