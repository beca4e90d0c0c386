// The uid-to-place table of a level list's index.
#include "gameplay/uid_index.h"

void UidPlaces::reset(int32_t count)
{
    // A power of two, so that the mask wraps the probe, and at least twice the count: 20 uids get
    // 64 slots.
    size_t size = 16;
    while (size < static_cast<size_t>(count) * 2) size *= 2;
    _slots.assign(size, Slot{});
    _mask = size - 1;
}

void UidPlaces::add(uint32_t uid, int32_t place)
{
    if (uid == 0) return;
    for (size_t i = first_slot(uid);; i = (i + 1) & _mask) {
        if (_slots[i].uid == uid) return;
        if (_slots[i].uid == 0) {
            _slots[i] = Slot{uid, place};
            return;
        }
    }
}

int32_t UidPlaces::place_of(uint32_t uid) const
{
    if (_slots.empty()) return -1;
    // Free slots end the search, which is why the table must never fill up.
    for (size_t i = first_slot(uid);; i = (i + 1) & _mask) {
        if (_slots[i].uid == uid) return _slots[i].place;
        if (_slots[i].uid == 0) return -1;
    }
}
