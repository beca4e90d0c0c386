#pragma once
// Dictionary<K, V>: the program's hashed dictionary object. Like List<T> it is
// a handle: copies share one dictionary, a default-constructed handle is
// missing (null), distinct from an empty dictionary, and using a missing one
// raises NullReferenceException.
//
// Order is part of the contract, because results may depend on a walk: entries
// are walked in insertion order, except that a removal frees its slot and the
// next addition reuses the most recently freed slot. The order never depends
// on hash values. Keys are hashed with std::hash<K> and compared with ==.
// Storage grows by doubling and is kept by Clear: refilling a cleared
// dictionary allocates nothing (beyond what its keys and values allocate).
// Errors: a missing key on read raises KeyNotFoundException; Add of a present
// key raises ArgumentException. Not synchronised: one thread at a time.

#include "core/exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class K, class V>
class Dictionary {
    struct Entry {
        size_t hash = 0;
        int32_t next = -1;  // chain link; a free slot holds freeMark - (next free slot)
        K key{};
        V value{};
    };
    static constexpr int32_t freeMark = -3;

    struct Storage {
        std::vector<int32_t> buckets;  // 1-based entry index, 0 for an empty bucket
        std::vector<Entry> entries;
        int32_t freeList = -1;
        int32_t freeCount = 0;
    };

public:
    using key_type = K;
    using mapped_type = V;

    Dictionary() = default;
    Dictionary(std::nullptr_t) {}
    static Dictionary make(int32_t capacity = 0)
    {
        Dictionary dictionary;
        dictionary._storage = std::make_shared<Storage>();
        if (capacity > 0) dictionary.grow(capacity);
        return dictionary;
    }

    bool is_null() const { return !_storage; }
    explicit operator bool() const { return static_cast<bool>(_storage); }
    bool same_instance(const Dictionary& other) const { return _storage == other._storage; }
    friend bool operator==(const Dictionary& a, std::nullptr_t) { return a.is_null(); }

    int32_t Count() const
    {
        const Storage& s = storage();
        return static_cast<int32_t>(s.entries.size()) - s.freeCount;
    }

    bool ContainsKey(const K& key) const { return find(key) >= 0; }
    bool TryGetValue(const K& key, V& value) const
    {
        const int32_t index = find(key);
        if (index < 0) return false;
        value = storage().entries[static_cast<size_t>(index)].value;
        return true;
    }
    // The value of a present key where it lies, or null: a look-up that copies nothing.
    const V* find_value(const K& key) const
    {
        const int32_t index = find(key);
        return index < 0 ? nullptr : &storage().entries[static_cast<size_t>(index)].value;
    }
    V& operator[](const K& key) const
    {
        const int32_t index = find(key);
        if (index < 0) throw KeyNotFoundException();
        return storage().entries[static_cast<size_t>(index)].value;
    }
    // The indexer's setter: replaces the value of a present key or adds it.
    void set_Item(const K& key, const V& value) const { insert(key, value, false); }
    void Add(const K& key, const V& value) const { insert(key, value, true); }

    bool Remove(const K& key) const
    {
        Storage& s = storage();
        if (s.buckets.empty()) return false;
        const size_t hash = std::hash<K>{}(key);
        int32_t& head = s.buckets[hash % s.buckets.size()];
        int32_t previous = -1;
        for (int32_t i = head - 1; i >= 0; previous = i, i = s.entries[static_cast<size_t>(i)].next) {
            Entry& entry = s.entries[static_cast<size_t>(i)];
            if (entry.hash != hash || !(entry.key == key)) continue;
            if (previous < 0)
                head = entry.next + 1;
            else
                s.entries[static_cast<size_t>(previous)].next = entry.next;
            entry.key = K{};
            entry.value = V{};
            entry.next = freeMark - s.freeList;
            s.freeList = i;
            ++s.freeCount;
            return true;
        }
        return false;
    }

    void Clear() const
    {
        Storage& s = storage();
        s.entries.clear();
        std::fill(s.buckets.begin(), s.buckets.end(), 0);
        s.freeList = -1;
        s.freeCount = 0;
    }

    // Walks the entries in the dictionary's order as (key, value) pairs.
    class iterator {
    public:
        iterator(std::vector<Entry>* entries, size_t index) : _entries(entries), _index(index) { skip_free(); }
        std::pair<const K&, V&> operator*() const
        {
            Entry& entry = (*_entries)[_index];
            return {entry.key, entry.value};
        }
        iterator& operator++()
        {
            ++_index;
            skip_free();
            return *this;
        }
        bool operator==(const iterator& other) const { return _index == other._index; }

    private:
        void skip_free()
        {
            while (_index < _entries->size() && (*_entries)[_index].next < -1) ++_index;
        }
        std::vector<Entry>* _entries;
        size_t _index;
    };
    iterator begin() const { return iterator(&storage().entries, 0); }
    iterator end() const { return iterator(&storage().entries, storage().entries.size()); }

private:
    Storage& storage() const
    {
        if (!_storage) throw NullReferenceException();
        return *_storage;
    }

    int32_t find(const K& key) const
    {
        const Storage& s = storage();
        if (s.buckets.empty()) return -1;
        const size_t hash = std::hash<K>{}(key);
        for (int32_t i = s.buckets[hash % s.buckets.size()] - 1; i >= 0; i = s.entries[static_cast<size_t>(i)].next) {
            const Entry& entry = s.entries[static_cast<size_t>(i)];
            if (entry.hash == hash && entry.key == key) return i;
        }
        return -1;
    }

    void insert(const K& key, const V& value, bool mustBeNew) const
    {
        const int32_t found = find(key);
        Storage& s = storage();
        if (found >= 0) {
            if (mustBeNew) throw ArgumentException("An item with the same key has already been added.");
            s.entries[static_cast<size_t>(found)].value = value;
            return;
        }
        int32_t index;
        if (s.freeCount > 0) {
            index = s.freeList;
            s.freeList = freeMark - s.entries[static_cast<size_t>(index)].next;
            --s.freeCount;
        } else {
            if (s.entries.size() == s.buckets.size()) grow(s.buckets.empty() ? 4 : static_cast<int32_t>(s.buckets.size()) * 2);
            index = static_cast<int32_t>(s.entries.size());
            s.entries.emplace_back();
        }
        const size_t hash = std::hash<K>{}(key);
        int32_t& head = s.buckets[hash % s.buckets.size()];
        Entry& entry = s.entries[static_cast<size_t>(index)];
        entry.hash = hash;
        entry.key = key;
        entry.value = value;
        entry.next = head - 1;
        head = index + 1;
    }

    // Rehashes into `capacity` buckets; entry indices (and so the order) stay.
    void grow(int32_t capacity) const
    {
        Storage& s = storage();
        s.entries.reserve(static_cast<size_t>(capacity));
        s.buckets.assign(static_cast<size_t>(capacity), 0);
        for (size_t i = 0; i < s.entries.size(); ++i) {
            Entry& entry = s.entries[i];
            if (entry.next < -1) continue;
            int32_t& head = s.buckets[entry.hash % s.buckets.size()];
            entry.next = head - 1;
            head = static_cast<int32_t>(i) + 1;
        }
    }

    std::shared_ptr<Storage> _storage;
};
