#include "render/draw_ordering.h"
#include "render/slope_position.h"

#include "core/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Item : ISortedDrawable, ISlopePositioned {
    std::string name;
    float order = 0;
    float planeOrder = 0;
    float slope = 0;
    float x = 0;
    BoundingBox2d_s bounds{0, 0, 1, 1};

    Item(std::string n, float o, float p = 0, float s = 0, float x_ = 0) : name(std::move(n)), order(o), planeOrder(p), slope(s), x(x_) {}
    void draw(RenderStyleEnum, bool) override {}
    float DrawOrder() const override { return order; }
    float GameplayPlaneDrawOrder() const override { return planeOrder; }
    float Slope() const override { return slope; }
    BoundingBox2d_s Bounds() const override { return bounds; }
    DetailEnum IsDetail() const override { return DetailEnum::auto_; }
    float SlopeX() const override { return x; }
};

struct Unpositioned : ISortedDrawable {
    void draw(RenderStyleEnum, bool) override {}
    float DrawOrder() const override { return 0; }
    float GameplayPlaneDrawOrder() const override { return 4; }
    float Slope() const override { return 0; }
    BoundingBox2d_s Bounds() const override { return {0, 0, 1, 1}; }
    DetailEnum IsDetail() const override { return DetailEnum::auto_; }
};

std::string names(const SortedDrawableList& list)
{
    std::string text;
    for (const ISortedDrawable* d : list) text += static_cast<const Item*>(d)->name;
    return text;
}

TEST(DrawableSorter, SortsStablyByTheChosenKey)
{
    Item a("a", 2), b("b", 1), c("c", 2), d("d", 1), e("e", 0);
    SortedDrawableList list{&a, &b, &c, &d, &e};
    drawable_sorter::sort(list, false);
    EXPECT_EQ(names(list), "ebdac");

    Item p("p", 9, 1), q("q", 0, 1), r("r", 5, 1);
    SortedDrawableList plane{&p, &q, &r};
    drawable_sorter::sort(plane, true);
    EXPECT_EQ(names(plane), "pqr");  // equal plane keys keep insertion order
}

TEST(DrawableSorter, NaNKeysKeepTheirPlaces)
{
    const float nan = std::nanf("");
    Item a("a", 3), b("b", nan), c("c", 1), d("d", nan), e("e", 2);
    SortedDrawableList list{&a, &b, &c, &d, &e};
    drawable_sorter::sort(list, false);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list[3], &d);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[2], &e);
    EXPECT_EQ(list[4], &a);
}

TEST(DrawableSorter, OrdersSignsZerosAndInfinitiesAsAStableSortDoes)
{
    // Keys of every sign and size, neighbours a unit of precision apart,
    // repeated in a short list and a long one.
    const float inf = std::numeric_limits<float>::infinity();
    const float keys[] = {0.0f, -0.0f, -1.5f, inf, -inf, 1e-40f, -1e-40f, 3.0f, -3.0f, 0.0f, -inf, 2.5f, -0.0f, 1e30f,
                          std::nextafter(3.0f, 4.0f), std::nextafter(-3.0f, -4.0f)};
    std::mt19937 random(3);
    for (const size_t length : {size_t{14}, size_t{1000}}) {
        std::vector<Item> items;
        for (size_t i = 0; i < length; ++i) items.emplace_back(std::to_string(i) + ",", keys[i < 14 ? i : random() % 16]);
        SortedDrawableList list, expected;
        for (Item& item : items) list.push_back(&item);
        expected = list;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ISortedDrawable* a, const ISortedDrawable* b) { return a->DrawOrder() < b->DrawOrder(); });
        drawable_sorter::sort(list, false);
        EXPECT_EQ(names(list), names(expected)) << length;
    }
}

TEST(SlopeOrdering, TheSlopeCorrectsThePlaneOrderOverTheDistance)
{
    // Sprite of slope 0.5 at x 10, order 3; character at x 14, order 4:
    // adjusted 3 + 4 x 0.5 = 5 > 4, so the sprite draws after the character.
    Item sprite("s", 0, 3, 0.5f, 10), character("c", 0, 4, 0, 14);
    EXPECT_EQ(slope_ordering::compare_gameplay_plane_with_slope(sprite, character), 1);
    SortedDrawableList list{&sprite, &character};
    slope_ordering::sort_slopes(list);
    EXPECT_EQ(names(list), "cs");

    character.bounds = {5, 5, 6, 6};  // not touching: nothing moves
    SortedDrawableList apart{&sprite, &character};
    slope_ordering::sort_slopes(apart);
    EXPECT_EQ(names(apart), "sc");

    Item other("o", 0, 2, 0.25f, 0);  // two sloped items: plain orders
    EXPECT_EQ(slope_ordering::compare_gameplay_plane_with_slope(sprite, other), 1);
    SortedDrawableList alone{&sprite};
    slope_ordering::sort_slopes(alone);
    EXPECT_EQ(names(alone), "s");
}

TEST(SlopeOrdering, ASlopedComparisonNeedsAPosition)
{
    Item sprite("s", 0, 3, 0.5f, 10);
    Unpositioned stranger;
    EXPECT_THROW(slope_ordering::compare_gameplay_plane_with_slope(sprite, stranger), NotImplementedException);
    Item flat("f", 0, 1);
    EXPECT_EQ(slope_ordering::compare_gameplay_plane_with_slope(flat, stranger), -1);  // both flat: no position needed
}

TEST(SlopeOrdering, EndsOnContradictoryAndNaNInput)
{
    const float nan = std::nanf("");
    // Two intersecting sloped items with NaN plane orders, and NaN slopes:
    // no constraint, nothing moves.
    Item a("a", 0, nan, 0.5f, 0), b("b", 0, nan, 0.5f, 1), c("c", 0, 1, nan, 2), d("d", 0, 2, 0, 3);
    SortedDrawableList list{&a, &b, &c, &d};
    slope_ordering::sort_slopes(list);
    EXPECT_EQ(names(list), "abcd");

    // Many sloped items whose corrected orders contradict each other: the
    // reordering ends (bounded moves) and keeps every item once.
    std::vector<Item> items;
    for (int i = 0; i < 40; ++i) items.emplace_back(std::string(1, char('A' + i % 26)), 0, float(i % 3), i % 2 ? 3.0f : 0.0f, float((i * 7) % 11));
    SortedDrawableList crowd;
    for (Item& item : items) crowd.push_back(&item);
    slope_ordering::sort_slopes(crowd);
    EXPECT_EQ(crowd.size(), items.size());
    std::vector<ISortedDrawable*> sorted(crowd), original;
    for (Item& item : items) original.push_back(&item);
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
}

// The walk that defines slope ordering, one comparison at a time: each sloped
// item in turn (in list order, as the list changes) meets every other item;
// an earlier item that compares below it moves just after it, a later item
// that compares above it moves just before it.
void walk(SortedDrawableList& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const float slope = list[i]->Slope();
        if (slope == 0 || std::isnan(slope) || std::isnan(list[i]->GameplayPlaneDrawOrder())) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i) continue;
            const auto at = [&list](size_t k) { return list.begin() + static_cast<std::ptrdiff_t>(k); };
            const int32_t r = slope_ordering::compare_gameplay_plane_with_slope(*list[i], *list[j]);
            if (i < j && r > 0) {
                std::rotate(at(i), at(j), at(j + 1));
                ++i;
            } else if (j < i && r < 0) {
                std::rotate(at(j), at(j + 1), at(i + 1));
                --i;
                --j;
            }
        }
    }
}

TEST(SlopeOrdering, GivesTheWalksOrderOnCrowdedScenes)
{
    // Crowds of touching, apart, inverted and NaN boxes with sloped, flat and
    // NaN keys, some sloped items on one span and some wide ones.
    const float nan = std::nanf("");
    const float slopes[] = {0, 0, 0, 0, 0.5f, -0.25f, 3, nan};
    const float orders[] = {0, 1, 2, 3, 4, 2.5f, nan};
    std::mt19937 random(7);
    const auto pick = [&random](int32_t count) { return static_cast<int32_t>(random() % static_cast<uint32_t>(count)); };
    for (int32_t scene = 0; scene < 400; ++scene) {
        std::vector<Item> items;
        const int32_t count = pick(60);
        items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            Item& item = items.emplace_back(std::to_string(i) + ",", 0, orders[pick(7)], slopes[pick(8)], float(pick(20)));
            const float left = float(pick(40)), bottom = float(pick(4));
            const float width = pick(10) == 0 ? float(pick(30)) : float(pick(4));
            item.bounds = {left, bottom, left + width, bottom + float(pick(3))};
            if (pick(25) == 0) std::swap(item.bounds.min.x, item.bounds.max.x);
            if (pick(40) == 0) item.bounds.min.y = nan;
        }
        SortedDrawableList expected, list;
        for (Item& item : items) expected.push_back(&item);
        list = expected;
        walk(expected);
        slope_ordering::sort_slopes(list);
        ASSERT_EQ(names(list), names(expected)) << "scene " << scene;
    }
}

}  // namespace
