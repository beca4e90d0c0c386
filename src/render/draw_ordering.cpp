#include "render/draw_ordering.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace drawable_sorter {

namespace {

struct Scratch {
    std::vector<uint64_t> sortKeys;  // the key's order in the high half, the item's place in the low half
    std::vector<int32_t> numberedPositions;
    SortedDrawableList originalList;
};

Scratch& scratch()
{
    thread_local Scratch value;
    return value;
}

// A number's place in the ascending order of floats as an unsigned integer,
// -0 and +0 alike (they compare equal, so insertion order decides).
uint32_t ordered_bits(float key)
{
    const uint32_t bits = std::bit_cast<uint32_t>(key == 0.0f ? 0.0f : key);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

}  // namespace

void sort(SortedDrawableList& list, bool useGameplayPlaneOrder)
{
    if (list.empty()) return;
    Scratch& s = scratch();
    s.originalList.assign(list.begin(), list.end());
    s.sortKeys.clear();
    s.numberedPositions.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const float key = useGameplayPlaneOrder ? list[i]->GameplayPlaneDrawOrder() : list[i]->DrawOrder();
        if (std::isnan(key)) continue;  // keeps its place
        s.sortKeys.push_back(uint64_t{ordered_bits(key)} << 32 | i);
        s.numberedPositions.push_back(static_cast<int32_t>(i));
    }
    std::sort(s.sortKeys.begin(), s.sortKeys.end());
    for (size_t k = 0; k < s.sortKeys.size(); ++k)
        list[static_cast<size_t>(s.numberedPositions[k])] = s.originalList[static_cast<uint32_t>(s.sortKeys[k])];
}

}  // namespace drawable_sorter
