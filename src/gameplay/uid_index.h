#pragma once
// UidIndex<T>: where an object of a level list is, by uid, without walking
// the list. It answers as a walk from the front would: the first element that
// is there and has the uid (uid 0 is never found).
//
// Kept from call to call and found again (one walk of the list) only when the
// list is another one or has changed: its write stamp moved on (Add, Insert,
// Remove*, Clear). Objects get their uid before they join a list and keep it,
// and nothing writes a level list in place, so an unchanged list has the
// objects at the places kept; an element found elsewhere than kept (written
// in place after all) makes it walk the list again rather than answer wrong.
// It never watches the list: the step walks the lists far more often than it
// changes them.
//
// Run-time only: a copy of it (a copy of the level) starts empty, so a copy
// of the game state, on whatever thread it steps, finds its own objects.
// Looking in a steady list costs a hash probe and allocates nothing; a list
// found again reuses the room. One thread at a time, as the level.

#include "core/list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The uid-to-place table of an index: open addressing, at most half full.
class UidPlaces {
public:
    // Empty, with room for `count` uids.
    void reset(int32_t count);
    // Keeps the first place of a uid met twice; uid 0 is never added.
    void add(uint32_t uid, int32_t place);
    // -1 for a uid not added.
    int32_t place_of(uint32_t uid) const;

private:
    struct Slot {
        uint32_t uid = 0;  // 0: free
        int32_t place = 0;
    };
    size_t first_slot(uint32_t uid) const { return (uid * 0x9E3779B1u) & _mask; }

    std::vector<Slot> _slots;
    size_t _mask = 0;
};

template <class T>
class UidIndex {
public:
    UidIndex() = default;
    UidIndex(const UidIndex&) {}
    UidIndex& operator=(const UidIndex&)
    {
        _list = List<std::shared_ptr<T>>();
        return *this;
    }

    // The element with that uid (the first one), or none.
    const std::shared_ptr<T>* find(const List<std::shared_ptr<T>>& list, uint32_t uid)
    {
        if (uid == 0 || list.is_null() || list.Count() == 0) return nullptr;
        const std::shared_ptr<T>* items = list.data();
        if (!_list.same_instance(list) || _stamp != list.write_stamp()) rebuild(list, items);
        int32_t place = _places.place_of(uid);
        if (place >= 0 && !holds(items, place, uid)) {
            rebuild(list, items);
            place = _places.place_of(uid);
        }
        return place >= 0 ? &items[place] : nullptr;
    }

private:
    static bool holds(const std::shared_ptr<T>* items, int32_t place, uint32_t uid)
    {
        return items[place] && items[place]->uid == uid;
    }

    void rebuild(const List<std::shared_ptr<T>>& list, const std::shared_ptr<T>* items)
    {
        const int32_t count = list.Count();
        _places.reset(count);
        for (int32_t i = 0; i < count; ++i)
            if (items[i]) _places.add(items[i]->uid, i);
        _list = list;  // held, so that its storage cannot pass to another list
        _stamp = list.write_stamp();
    }

    List<std::shared_ptr<T>> _list;
    uint64_t _stamp = 0;
    UidPlaces _places;
};
