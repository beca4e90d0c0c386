#include "render/draw_ordering.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace drawable_sorter {

namespace {

struct SortingInfo_s {
    int32_t index = 0;
    float drawOrder = 0;
};

struct Scratch {
    std::vector<SortingInfo_s> sortingArray;
    std::vector<int32_t> numberedPositions;
    SortedDrawableList originalList;
};

Scratch& scratch()
{
    thread_local Scratch value;
    return value;
}

bool comes_first(const SortingInfo_s& a, const SortingInfo_s& b)
{
    if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
    return a.index < b.index;
}

}  // namespace

void sort(SortedDrawableList& list, bool useGameplayPlaneOrder)
{
    if (list.empty()) return;
    Scratch& s = scratch();
    s.originalList.assign(list.begin(), list.end());
    s.sortingArray.clear();
    s.numberedPositions.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const float key = useGameplayPlaneOrder ? list[i]->GameplayPlaneDrawOrder() : list[i]->DrawOrder();
        if (std::isnan(key)) continue;  // keeps its place
        s.sortingArray.push_back({static_cast<int32_t>(i), key});
        s.numberedPositions.push_back(static_cast<int32_t>(i));
    }
    std::sort(s.sortingArray.begin(), s.sortingArray.end(), comes_first);
    for (size_t k = 0; k < s.sortingArray.size(); ++k)
        list[static_cast<size_t>(s.numberedPositions[k])] = s.originalList[static_cast<size_t>(s.sortingArray[k].index)];
}

}  // namespace drawable_sorter
