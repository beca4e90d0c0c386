#include "render/draw_ordering.h"

#include "core/exceptions.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/physical_object_base.h"
#include "render/animated_sprite.h"
#include "render/slope_position.h"
#include "schema/decor/decor_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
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

float sprite_x(const std::shared_ptr<AnimatedSprite>& sprite)
{
    return sprite ? static_cast<float>(sprite->position.x) : 0.0f;
}

float slope_x(const ISortedDrawable& drawable)
{
    if (const auto* sprite = dynamic_cast<const AnimatedSprite*>(&drawable)) return static_cast<float>(sprite->position.x);
    if (const auto* body = dynamic_cast<const PhysicalObjectBase*>(&drawable)) return sprite_x(body->sprite);
    if (const auto* joint = dynamic_cast<const RobotJointInstance*>(&drawable)) return sprite_x(joint->sprite);
    if (const auto* decor = dynamic_cast<const DecorObject::Sprite*>(&drawable)) return static_cast<float>(decor->position.x) * 0.01f;
    if (const auto* positioned = dynamic_cast<const ISlopePositioned*>(&drawable)) return positioned->SlopeX();
    throw NotImplementedException("New ISortedDrawable can't be sorted with slopes. Plz add code!");
}

int32_t compare_orders(float a, float b)
{
    if (std::isnan(a) || std::isnan(b) || a == b) return 0;
    return a > b ? 1 : -1;
}

// What a comparison reads of a drawable, read once per ordering; the
// position only when a comparison needs it.
struct SlopeInfo {
    ISortedDrawable* drawable = nullptr;
    BoundingBox2d_s bounds;
    float slope = 0;
    float order = 0;
    std::optional<float> x;

    explicit SlopeInfo(ISortedDrawable& d)
        : drawable(&d), bounds(d.Bounds()), slope(d.Slope()), order(d.GameplayPlaneDrawOrder()) {}
    float position()
    {
        if (!x) x = slope_x(*drawable);
        return *x;
    }
};

int32_t compare(SlopeInfo& a, SlopeInfo& b)
{
    if (std::isnan(a.slope) || std::isnan(b.slope)) return 0;
    if (!a.bounds.intersects(b.bounds)) return 0;
    if ((a.slope != 0.0f) != (b.slope != 0.0f))
        return compare_orders(a.order + (b.position() - a.position()) * (a.slope + b.slope), b.order);
    return compare_orders(a.order, b.order);
}

std::vector<SlopeInfo>& scratch()
{
    thread_local std::vector<SlopeInfo> infos;
    return infos;
}

// A sloped item may move past each other item only a few times; beyond that
// its constraints contradict each other and it stays where it is.
constexpr size_t movesPerItem = 2;

}  // namespace

int32_t compare_gameplay_plane_with_slope(const ISortedDrawable& a, const ISortedDrawable& b)
{
    SlopeInfo left(const_cast<ISortedDrawable&>(a));
    SlopeInfo right(const_cast<ISortedDrawable&>(b));
    return compare(left, right);
}

void sort_slopes(SortedDrawableList& list)
{
    std::vector<SlopeInfo>& items = scratch();
    items.clear();
    bool anySloped = false;
    for (ISortedDrawable* d : list) {
        items.emplace_back(*d);
        anySloped = anySloped || items.back().slope != 0.0f;
    }
    if (!anySloped) return;
    const auto at = [&items](size_t index) { return items.begin() + static_cast<std::ptrdiff_t>(index); };
    for (size_t i = 0; i < items.size(); ++i) {
        const float slope = items[i].slope;
        if (slope == 0.0f || std::isnan(slope) || std::isnan(items[i].order)) continue;
        size_t movesLeft = movesPerItem * items.size();
        for (size_t j = 0; j < items.size() && movesLeft > 0; ++j) {
            if (j == i) continue;
            const int32_t r = compare(items[i], items[j]);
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
    for (size_t k = 0; k < items.size(); ++k) list[k] = items[k].drawable;
}

}  // namespace slope_ordering
