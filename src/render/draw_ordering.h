#pragma once
// Painter's order of the view's lists.
//
// drawable_sorter::sort: a stable ascending sort by DrawOrder, or by
// GameplayPlaneDrawOrder on the gameplay plane; each key is read once per
// item. An item whose key is not a number keeps its position in the list and
// the numbered items are sorted stably in the positions that remain, so any
// input gives one well-defined order.
//
// compare_gameplay_plane_with_slope(a, b): 0 when their bounds do not touch;
// when exactly one is sloped, the sloped item's plane order corrected by the
// slope over the horizontal distance between the two (their SlopeX) is
// compared with the other's; otherwise the plain plane orders. A NaN key or
// slope compares as 0 (no constraint). A drawable without a slope position
// met in a sloped comparison raises NotImplementedException ("New
// ISortedDrawable can't be sorted with slopes. Plz add code!").
//
// GameDrawer_slopes::sort_slopes: in the sorted plane, each sloped item in
// turn (list order as the list changes) walks the list once: an item before
// it that compares below it moves just after it, an item after it that
// compares above it moves just before it; the next sloped item is looked for
// after it. Sloped items with a NaN slope or plane order are skipped. Each
// walk moves an item at most once and the sloped items are visited in one
// pass, so contradictory constraints end instead of swapping for ever. Only
// the items touching a sloped item are compared (found by a sweep over the
// sloped items by left edge): near linear when few items touch each sloped
// one.
//
// Allocation-free after the first calls: the scratch arrays are kept
// (one per thread). Main thread (the view).

#include "render/sorted_drawable_group.h"

namespace drawable_sorter {

void sort(SortedDrawableList& list, bool useGameplayPlaneOrder);

}  // namespace drawable_sorter

namespace slope_ordering {

int32_t compare_gameplay_plane_with_slope(const ISortedDrawable& a, const ISortedDrawable& b);
void sort_slopes(SortedDrawableList& list);

}  // namespace slope_ordering
