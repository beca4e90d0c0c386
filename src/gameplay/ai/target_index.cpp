#include "gameplay/ai/target_index.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"

#include <algorithm>
#include <cstdlib>

namespace {

// No distance to a point `dx` away along x is below this: the fixed-point
// length rounds isqrt(4 S) up by half, so (dx, 0) measures exactly |dx|, a
// longer vector no less, and every length saturates at 256.0.
int64_t distance_floor(int32_t fromX, int32_t toX)
{
    constexpr int64_t saturated = int64_t{1} << 24;
    return std::min(std::abs(static_cast<int64_t>(toX) - fromX), saturated);
}

constexpr int64_t beyondEveryFloor = INT64_MAX;

}  // namespace

void TargetIndex::begin_pass()
{
    _inPass = true;
    _sorted = false;
}

void TargetIndex::end_pass()
{
    _inPass = false;
    _sorted = false;
}

void TargetIndex::forget()
{
    _list = List<std::shared_ptr<Character>>();
    _inPass = false;
    _sorted = false;
}

bool TargetIndex::holds(const List<std::shared_ptr<Character>>& characters) const
{
    return _inPass && _sorted && _list.same_instance(characters) && !characters.is_null() &&
           _stamp == characters.write_stamp() && static_cast<size_t>(characters.Count()) == _entries.size();
}

void TargetIndex::sort_all(const List<std::shared_ptr<Character>>& characters)
{
    _list = characters;
    _stamp = characters.write_stamp();
    _sorted = _inPass;
    const int32_t count = characters.Count();
    const std::shared_ptr<Character>* items = characters.data();
    _entries.resize(static_cast<size_t>(count));
    _slotOfPlace.resize(static_cast<size_t>(count));
    for (int32_t place = 0; place < count; ++place)
        _entries[static_cast<size_t>(place)] = Entry{items[place] ? items[place]->X().raw : 0, place};
    std::sort(_entries.begin(), _entries.end(), before);
    for (size_t slot = 0; slot < _entries.size(); ++slot)
        _slotOfPlace[static_cast<size_t>(_entries[slot].place)] = static_cast<int32_t>(slot);
}

void TargetIndex::refresh(const List<std::shared_ptr<Character>>& characters, int32_t place)
{
    if (!holds(characters) || place < 0 || place >= characters.Count()) return;
    const Character* character = characters.data()[place].get();
    if (!character) return;
    size_t slot = static_cast<size_t>(_slotOfPlace[static_cast<size_t>(place)]);
    const int32_t x = character->X().raw;
    if (_entries[slot].x == x) return;
    _entries[slot].x = x;
    // A character moves a little in a frame: it passes few others.
    while (slot > 0 && before(_entries[slot], _entries[slot - 1])) {
        std::swap(_entries[slot], _entries[slot - 1]);
        _slotOfPlace[static_cast<size_t>(_entries[slot].place)] = static_cast<int32_t>(slot);
        --slot;
    }
    while (slot + 1 < _entries.size() && before(_entries[slot + 1], _entries[slot])) {
        std::swap(_entries[slot], _entries[slot + 1]);
        _slotOfPlace[static_cast<size_t>(_entries[slot].place)] = static_cast<int32_t>(slot);
        ++slot;
    }
    _slotOfPlace[static_cast<size_t>(place)] = static_cast<int32_t>(slot);
}

void TargetIndex::moved(const List<std::shared_ptr<Character>>& characters, const Character& character)
{
    if (!holds(characters)) return;
    const std::shared_ptr<Character>* items = characters.data();
    const int32_t count = characters.Count();
    // The pass has given every character it reached its place.
    int32_t place = character._index;
    if (place < 0 || place >= count || items[place].get() != &character) {
        place = 0;
        while (place < count && items[place].get() != &character) ++place;
    }
    refresh(characters, place);
}

const std::shared_ptr<Character>* TargetIndex::nearest(const List<std::shared_ptr<Character>>& characters,
                                                       const Character& self, bool inFrontOnly, Fix facing,
                                                       CandidateTest isCandidate)
{
    if (characters.is_null()) return nullptr;
    if (!holds(characters)) sort_all(characters);
    const std::shared_ptr<Character>* items = characters.data();
    const FixVec2 own = self.LevelSpacePosition();
    const int32_t ownX = own.x.raw;
    // Every x is as sorted: those in front (the sign of their x - own x is
    // `facing`) lie on one side only, or at own x only.
    const Entry* lowest = _entries.data();
    const Entry* end = lowest + _entries.size();
    const Entry* atX = std::lower_bound(lowest, end, ownX, [](Entry e, int32_t x) { return e.x < x; });
    const Entry* pastX = std::upper_bound(atX, end, ownX, [](int32_t x, Entry e) { return x < e.x; });
    if (inFrontOnly) {
        if (facing == Fix::from_int(1)) lowest = atX = pastX;
        else if (facing == Fix::from_int(-1)) end = atX;
        else if (facing == Fix()) lowest = atX, end = pastX;
        else return nullptr;  // no sign is another value
    }
    const Entry* left = atX;
    const Entry* right = atX;
    const std::shared_ptr<Character>* best = nullptr;
    int32_t bestPlace = 0;
    int64_t bestDistance = Fix::MaxValue.raw;
    for (;;) {
        const int64_t leftFloor = left != lowest ? distance_floor(ownX, left[-1].x) : beyondEveryFloor;
        const int64_t rightFloor = right != end ? distance_floor(ownX, right->x) : beyondEveryFloor;
        const int64_t floor = std::min(leftFloor, rightFloor);
        // Equal to the best, a candidate earlier in the list still wins.
        if (floor == beyondEveryFloor || floor > bestDistance) break;
        const Entry entry = leftFloor < rightFloor ? *--left : *right++;
        const std::shared_ptr<Character>& candidate = items[entry.place];
        if (!candidate || candidate.get() == &self || !isCandidate(self, *candidate)) continue;
        if (inFrontOnly && math::sign(candidate->X() - self.X()) != facing) continue;
        const int64_t distance = own.get_distance(candidate->LevelSpacePosition()).raw;
        if (distance < bestDistance || (distance == bestDistance && entry.place < bestPlace)) {
            bestDistance = distance;
            bestPlace = entry.place;
            best = &candidate;
        }
    }
    return best;
}
