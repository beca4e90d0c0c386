#include "render/draw_ordering.h"

#include "core/exceptions.h"
#include "render/slope_position.h"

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

namespace slope_ordering {

namespace {

float slope_x(const ISortedDrawable& drawable)
{
    if (const auto* positioned = dynamic_cast<const ISlopePositioned*>(&drawable)) return positioned->SlopeX();
    throw NotImplementedException("New ISortedDrawable can't be sorted with slopes. Plz add code!");
}

int32_t compare_orders(float a, float b)
{
    if (std::isnan(a) || std::isnan(b) || a == b) return 0;
    return a > b ? 1 : -1;
}

// A sloped item may move past each other item only a few times; beyond that
// its constraints contradict each other and it stays where it is.
constexpr size_t movesPerItem = 2;

}  // namespace

int32_t compare_gameplay_plane_with_slope(const ISortedDrawable& a, const ISortedDrawable& b)
{
    if (!a.Bounds().intersects(b.Bounds())) return 0;
    const float slopeA = a.Slope();
    const float slopeB = b.Slope();
    if (std::isnan(slopeA) || std::isnan(slopeB)) return 0;
    if ((slopeA != 0.0f) != (slopeB != 0.0f)) {
        const float adjusted = a.GameplayPlaneDrawOrder() + (slope_x(b) - slope_x(a)) * (slopeA + slopeB);
        return compare_orders(adjusted, b.GameplayPlaneDrawOrder());
    }
    return compare_orders(a.GameplayPlaneDrawOrder(), b.GameplayPlaneDrawOrder());
}

void sort_slopes(SortedDrawableList& list)
{
    const auto at = [&list](size_t index) { return list.begin() + static_cast<std::ptrdiff_t>(index); };
    for (size_t i = 0; i < list.size(); ++i) {
        const float slope = list[i]->Slope();
        if (slope == 0.0f || std::isnan(slope) || std::isnan(list[i]->GameplayPlaneDrawOrder())) continue;
        size_t movesLeft = movesPerItem * list.size();
        for (size_t j = 0; j < list.size() && movesLeft > 0; ++j) {
            if (j == i) continue;
            const int32_t r = compare_gameplay_plane_with_slope(*list[i], *list[j]);
            if (i < j && r > 0) {
                std::rotate(at(i), at(j), at(j + 1));  // item j moves to i, the sloped item after it
                ++i;
                --movesLeft;
            } else if (j < i && r < 0) {
                std::rotate(at(j), at(j + 1), at(i + 1));  // item j moves just after the sloped item
                --i;
                --j;
                --movesLeft;
            }
        }
    }
}

}  // namespace slope_ordering
