// Slope ordering of the sorted gameplay plane (the walk draw_ordering.h
// describes).
//
// Within one sloped item's walk each other item is met once, so the walk is
// a partition: items before it that compare below it land just after it,
// the later met nearer; items after it that compare above it land just
// before it, in their order. Only items touching the sloped item compare
// non-zero, so only those are compared, and the list is rebuilt only over
// the span the moved items cover.

#include "render/draw_ordering.h"

#include "core/exceptions.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/physical_object_base.h"
#include "sprites/animated_sprite.h"
#include "render/slope_position.h"
#include "render/decor_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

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
    if (const auto* decor = dynamic_cast<const DecorSpriteDrawable*>(&drawable)) return static_cast<float>(decor->sprite().position.x) * 0.01f;
    if (const auto* positioned = dynamic_cast<const ISlopePositioned*>(&drawable)) return positioned->SlopeX();
    throw NotImplementedException("New ISortedDrawable can't be sorted with slopes. Plz add code!");
}

// 0 when equal or either is NaN (both tests fail).
int32_t compare_orders(float a, float b)
{
    return static_cast<int32_t>(a > b) - static_cast<int32_t>(a < b);
}

// What a comparison reads of a drawable, read once per ordering; the
// position only when a comparison needs it.
struct SlopeInfo {
    ISortedDrawable* drawable = nullptr;
    BoundingBox2d_s bounds;
    float slope = 0;
    float order = 0;
    std::optional<float> x;

    SlopeInfo(ISortedDrawable& d, float slope_, float order_) : drawable(&d), slope(slope_), order(order_) {}
    float position()
    {
        if (!x) x = slope_x(*drawable);
        return *x;
    }
    bool moves_others() const { return slope != 0.0f && !std::isnan(slope) && !std::isnan(order); }
    bool has_nan_bounds() const
    {
        return std::isnan(bounds.min.x) || std::isnan(bounds.min.y) || std::isnan(bounds.max.x) || std::isnan(bounds.max.y);
    }
};

// The comparison of two items whose bounds touch, neither slope NaN.
int32_t compare_touching(SlopeInfo& a, SlopeInfo& b)
{
    if ((a.slope != 0.0f) != (b.slope != 0.0f))
        return compare_orders(a.order + (b.position() - a.position()) * (a.slope + b.slope), b.order);
    return compare_orders(a.order, b.order);
}

int32_t compare(SlopeInfo& a, SlopeInfo& b)
{
    if (std::isnan(a.slope) || std::isnan(b.slope)) return 0;
    if (!a.bounds.intersects(b.bounds)) return 0;
    return compare_touching(a, b);
}

// Items are named by their place in the list on entry (their id).
struct Scratch {
    std::vector<SlopeInfo> items;        // by id
    std::vector<int32_t> sloped;         // ids of the items that move others, by left edge
    std::vector<float> leftEdges;        // their left edges
    std::vector<float> reach;            // reach[k]: the largest right edge of sloped[0..k]
    std::vector<int32_t> rank;           // by id: its place in `sloped`, or -1
    std::vector<std::vector<int32_t>> touching;  // by place in `sloped`: the ids of the items touching it, in id order
    std::vector<int32_t> order;          // ids in list order
    std::vector<int32_t> position;       // by id: its place in `order`
    std::vector<uint8_t> moving;         // by id: moves in the current walk
    std::vector<int32_t> movingBefore, movingAfter, span;
};

Scratch& scratch()
{
    thread_local Scratch value;
    return value;
}

// The sloped items ordered by left edge, with the farthest right edge reached
// so far, so that the items touching a box are found by a binary search and
// a short scan back.
void order_sloped_by_left_edge(Scratch& s)
{
    std::sort(s.sloped.begin(), s.sloped.end(), [&s](int32_t a, int32_t b) {
        const float left = s.items[static_cast<size_t>(a)].bounds.min.x, otherLeft = s.items[static_cast<size_t>(b)].bounds.min.x;
        return left != otherLeft ? left < otherLeft : a < b;
    });
    s.leftEdges.clear();
    s.reach.clear();
    for (const int32_t id : s.sloped) {
        const BoundingBox2d_s& bounds = s.items[static_cast<size_t>(id)].bounds;
        s.leftEdges.push_back(bounds.min.x);
        s.reach.push_back(s.reach.empty() ? bounds.max.x : std::max(s.reach.back(), bounds.max.x));
    }
}

// For each sloped item, the ids of the other items whose bounds touch it and
// whose slope is a number (the only ones it can compare with non-zero), in
// id order.
void find_touching_items(Scratch& s)
{
    const size_t count = s.items.size();
    s.rank.assign(count, -1);
    if (s.touching.size() < s.sloped.size()) s.touching.resize(s.sloped.size());
    for (size_t k = 0; k < s.sloped.size(); ++k) {
        s.rank[static_cast<size_t>(s.sloped[k])] = static_cast<int32_t>(k);
        s.touching[k].clear();
    }
    for (size_t id = 0; id < count; ++id) {
        const SlopeInfo& item = s.items[id];
        if (std::isnan(item.slope) || item.has_nan_bounds()) continue;
        // Sloped items starting at or left of this item's right edge ...
        size_t k = static_cast<size_t>(std::upper_bound(s.leftEdges.begin(), s.leftEdges.end(), item.bounds.max.x) - s.leftEdges.begin());
        // ... scanned back while some of them still reach its left edge.
        while (k > 0 && !(s.reach[k - 1] < item.bounds.min.x)) {
            --k;
            const size_t sloped = static_cast<size_t>(s.sloped[k]);
            if (sloped != id && s.items[sloped].bounds.intersects(item.bounds)) s.touching[k].push_back(static_cast<int32_t>(id));
        }
    }
}

// One sloped item's walk at place `at`; returns its place afterwards.
size_t walk(Scratch& s, size_t at)
{
    const int32_t slopedId = s.order[at];
    SlopeInfo& sloped = s.items[static_cast<size_t>(slopedId)];
    s.movingBefore.clear();
    s.movingAfter.clear();
    const int32_t rank = s.rank[static_cast<size_t>(slopedId)];
    if (rank < 0) return at;  // a NaN edge: it touches nothing
    for (const int32_t id : s.touching[static_cast<size_t>(rank)]) {
        const size_t place = static_cast<size_t>(s.position[static_cast<size_t>(id)]);
        const int32_t r = compare_touching(sloped, s.items[static_cast<size_t>(id)]);
        if (place < at && r < 0) s.movingBefore.push_back(id);
        else if (place > at && r > 0) s.movingAfter.push_back(id);
    }
    if (s.movingBefore.empty() && s.movingAfter.empty()) return at;

    const auto by_place = [&s](int32_t a, int32_t b) { return s.position[static_cast<size_t>(a)] < s.position[static_cast<size_t>(b)]; };
    std::sort(s.movingBefore.begin(), s.movingBefore.end(), by_place);
    std::sort(s.movingAfter.begin(), s.movingAfter.end(), by_place);
    const size_t low = s.movingBefore.empty() ? at : static_cast<size_t>(s.position[static_cast<size_t>(s.movingBefore.front())]);
    const size_t high = s.movingAfter.empty() ? at : static_cast<size_t>(s.position[static_cast<size_t>(s.movingAfter.back())]);
    for (const int32_t id : s.movingBefore) s.moving[static_cast<size_t>(id)] = 1;
    for (const int32_t id : s.movingAfter) s.moving[static_cast<size_t>(id)] = 1;

    s.span.clear();
    for (size_t k = low; k < at; ++k)
        if (!s.moving[static_cast<size_t>(s.order[k])]) s.span.push_back(s.order[k]);
    s.span.insert(s.span.end(), s.movingAfter.begin(), s.movingAfter.end());
    const size_t slopedPlace = low + s.span.size();
    s.span.push_back(slopedId);
    s.span.insert(s.span.end(), s.movingBefore.rbegin(), s.movingBefore.rend());
    for (size_t k = at + 1; k <= high; ++k)
        if (!s.moving[static_cast<size_t>(s.order[k])]) s.span.push_back(s.order[k]);

    for (size_t k = 0; k < s.span.size(); ++k) {
        const int32_t id = s.span[k];
        s.order[low + k] = id;
        s.position[static_cast<size_t>(id)] = static_cast<int32_t>(low + k);
        s.moving[static_cast<size_t>(id)] = 0;
    }
    return slopedPlace;
}

}  // namespace

int32_t compare_gameplay_plane_with_slope(const ISortedDrawable& a, const ISortedDrawable& b)
{
    SlopeInfo left(const_cast<ISortedDrawable&>(a), a.Slope(), a.GameplayPlaneDrawOrder());
    SlopeInfo right(const_cast<ISortedDrawable&>(b), b.Slope(), b.GameplayPlaneDrawOrder());
    left.bounds = a.Bounds();
    right.bounds = b.Bounds();
    return compare(left, right);
}

void sort_slopes(SortedDrawableList& list)
{
    Scratch& s = scratch();
    s.items.clear();
    s.sloped.clear();
    for (ISortedDrawable* d : list) {
        s.items.emplace_back(*d, d->Slope(), d->GameplayPlaneDrawOrder());
        if (s.items.back().moves_others()) s.sloped.push_back(static_cast<int32_t>(s.items.size() - 1));
    }
    if (s.sloped.empty()) return;
    for (SlopeInfo& item : s.items) item.bounds = item.drawable->Bounds();
    // A sloped item with a NaN edge touches nothing.
    std::erase_if(s.sloped, [&s](int32_t id) { return s.items[static_cast<size_t>(id)].has_nan_bounds(); });
    order_sloped_by_left_edge(s);
    find_touching_items(s);

    const size_t count = s.items.size();
    s.order.resize(count);
    s.position.resize(count);
    for (size_t id = 0; id < count; ++id) {
        s.order[id] = static_cast<int32_t>(id);
        s.position[id] = static_cast<int32_t>(id);
    }
    s.moving.assign(count, 0);
    for (size_t at = 0; at < count; ++at)
        if (s.items[static_cast<size_t>(s.order[at])].moves_others()) at = walk(s, at);
    for (size_t k = 0; k < count; ++k) list[k] = s.items[static_cast<size_t>(s.order[k])].drawable;
}

}  // namespace slope_ordering
