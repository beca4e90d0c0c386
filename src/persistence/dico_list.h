#pragma once
// DicoList<K,V>: an ordered list of key and value pairs that can also be
// searched by key. Pairs stay in the order they were added or inserted; a
// key-to-index map, built lazily from the list at the first search, answers
// the searches. The map holds, for every present key, the index of its last
// pair; any change that moves or removes pairs, or changes a key in place,
// empties it, and the next search rebuilds it with one walk of the list.
// A missing (null) key is never found.
//
// A class record: held by std::shared_ptr. The reflection layer treats it as
// a list whose elements are KeyValue_s<K,V>. Index access outside 0..Count-1
// raises ArgumentOutOfRangeException. Not synchronised: a search may rebuild
// the map, so even searches need one thread at a time.

#include "core/exceptions.h"
#include "persistence/key_value.h"
#include "core/list.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

template <class K, class V>
class DicoList {
public:
    using Pair = KeyValue_s<K, V>;

    // A walker over the pairs; the count is read anew at every step.
    struct Enumerator_s {
        const DicoList* dicoList = nullptr;
        int32_t index = -1;

        explicit Enumerator_s(const DicoList* list) : dicoList(list) {}
        bool MoveNext() { return ++index < dicoList->Count(); }
        const Pair& Current() const { return (*dicoList)[index]; }
        void Reset() { index = -1; }
    };

    DicoList() : _list(List<Pair>::make()) {}
    explicit DicoList(int32_t capacity) : _list(List<Pair>::make(capacity))
    {
        _dico.reserve(static_cast<size_t>(capacity));
    }

    int32_t Add(const Pair& pair)
    {
        _list.Add(pair);
        const int32_t index = Count() - 1;
        if (!is_missing(pair.key) && !_dico.empty()) _dico[pair.key] = index;
        return index;
    }
    int32_t Add(const K& key, const V& value) { return Add(Pair(key, value)); }

    int32_t index_of_key(const K& key) const
    {
        if (is_missing(key)) return -1;
        if (_dico.empty()) rebuild();
        auto found = _dico.find(key);
        return found == _dico.end() ? -1 : found->second;
    }
    bool contains_key(const K& key) const { return index_of_key(key) >= 0; }
    bool try_get_value(const K& key, V& value) const
    {
        const int32_t index = index_of_key(key);
        value = index < 0 ? V{} : _list[index].value;
        return index >= 0;
    }
    V get_by_key_or_default(const K& key) const
    {
        const int32_t index = index_of_key(key);
        return index < 0 ? V{} : _list[index].value;
    }
    void add_or_replace(const K& key, const V& value)
    {
        const int32_t index = index_of_key(key);
        if (index < 0) Add(key, value);
        else _list[index] = Pair(key, value);  // same key: the map stays valid
    }

    const Pair& operator[](int32_t index) const { return _list[index]; }
    void set_Item(int32_t index, const Pair& pair)
    {
        if (!equals(_list[index].key, pair.key)) _dico.clear();
        _list[index] = pair;
    }
    static bool equals(const K& a, const K& b) { return a == b; }
    int32_t Count() const { return _list.Count(); }

    int32_t index_of(const Pair& pair) const { return _list.IndexOf(pair); }
    bool contains(const Pair& pair) const { return Count() != 0 && index_of(pair) != -1; }
    void insert(int32_t index, const Pair& pair)
    {
        _list.Insert(index, pair);
        _dico.clear();
    }
    void remove(const Pair& pair)
    {
        _list.Remove(pair);
        _dico.clear();
    }
    void remove_at(int32_t index)
    {
        _list.RemoveAt(index);
        _dico.clear();
    }
    void clear()
    {
        _list.Clear();
        _dico.clear();
    }

    Enumerator_s GetEnumerator() const { return Enumerator_s(this); }
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    static bool is_missing(const K& key)
    {
        if constexpr (std::is_same_v<K, String>) return key.is_null();
        else if constexpr (key_value_detail::is_shared_ptr<K>::value) return !key;
        else return false;
    }
    void rebuild() const
    {
        for (int32_t i = 0; i < Count(); ++i)
            if (!is_missing(_list[i].key)) _dico[_list[i].key] = i;
    }

    List<Pair> _list;
    mutable std::unordered_map<K, int32_t> _dico;
};
