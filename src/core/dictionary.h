#pragma once
// Dictionary<K,V>: the program's hashed map object. Like Array<T> and List<T>
// it is a handle: copies share one map, a default-constructed handle is
// missing (null), distinct from an empty map, and identity (same_instance) is
// observable.
//
// Enumeration order is insertion order, always (also after removals, which
// keep the order of the remaining entries), so nothing that walks a map ever
// depends on hashing. Look-ups are hashed; Remove costs a walk of the entries.
// Errors: a missing key on read raises KeyNotFoundException, Add of a present
// key ArgumentException, a missing (null) String key ArgumentNullException
// ("key"), using a missing map NullReferenceException.
// Not synchronised: one thread at a time per map.

#include "core/exceptions.h"
#include "core/string.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class Dictionary {
public:
    struct Entry {
        K key;
        V value;
    };
    using key_type = K;
    using mapped_type = V;

    Dictionary() = default;
    Dictionary(std::nullptr_t) {}
    static Dictionary make(int32_t capacity = 0)
    {
        Dictionary d;
        d._map = std::make_shared<Storage>();
        if (capacity > 0) {
            d._map->entries.reserve(static_cast<size_t>(capacity));
            d._map->index.reserve(static_cast<size_t>(capacity));
        }
        return d;
    }

    bool is_null() const { return !_map; }
    explicit operator bool() const { return static_cast<bool>(_map); }
    bool same_instance(const Dictionary& other) const { return _map == other._map; }
    friend bool operator==(const Dictionary& a, std::nullptr_t) { return a.is_null(); }

    int32_t Count() const { return static_cast<int32_t>(storage().entries.size()); }

    void Add(const K& key, const V& value) const
    {
        check_key(key);
        auto& s = storage();
        if (s.index.count(key)) throw ArgumentException("An item with the same key has already been added.");
        s.index.emplace(key, static_cast<int32_t>(s.entries.size()));
        s.entries.push_back(Entry{key, value});
    }
    // Assigns the value of a key, adding the key at the end when it is new.
    void set(const K& key, const V& value) const
    {
        check_key(key);
        auto& s = storage();
        auto found = s.index.find(key);
        if (found != s.index.end()) {
            s.entries[static_cast<size_t>(found->second)].value = value;
            return;
        }
        s.index.emplace(key, static_cast<int32_t>(s.entries.size()));
        s.entries.push_back(Entry{key, value});
    }
    const V& operator[](const K& key) const
    {
        const V* value = find(key);
        if (!value) throw KeyNotFoundException();
        return *value;
    }
    bool TryGetValue(const K& key, V& value) const
    {
        const V* found = find(key);
        value = found ? *found : V{};
        return found != nullptr;
    }
    bool ContainsKey(const K& key) const { return find(key) != nullptr; }
    bool Remove(const K& key) const
    {
        check_key(key);
        auto& s = storage();
        auto found = s.index.find(key);
        if (found == s.index.end()) return false;
        const int32_t removed = found->second;
        s.index.erase(found);
        s.entries.erase(s.entries.begin() + removed);
        for (auto& [k, i] : s.index)
            if (i > removed) --i;
        return true;
    }
    void Clear() const
    {
        storage().entries.clear();
        storage().index.clear();
    }

    auto begin() const { return storage().entries.begin(); }
    auto end() const { return storage().entries.end(); }

private:
    struct Storage {
        std::vector<Entry> entries;
        std::unordered_map<K, int32_t> index;
    };
    Storage& storage() const
    {
        if (!_map) throw NullReferenceException();
        return *_map;
    }
    static void check_key(const K& key)
    {
        if constexpr (std::is_same_v<K, String>)
            if (key.is_null()) throw ArgumentNullException("key");
    }
    const V* find(const K& key) const
    {
        check_key(key);
        auto& s = storage();
        auto found = s.index.find(key);
        return found == s.index.end() ? nullptr : &s.entries[static_cast<size_t>(found->second)].value;
    }

    std::shared_ptr<Storage> _map;
};
