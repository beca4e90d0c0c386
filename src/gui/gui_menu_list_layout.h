#pragma once
// The column, row and grid layouts shared by the menu-entry list and the
// counted list. Vertical: each child below the previous one by its scaled
// height plus the spacing. Horizontal: side by side, the row anchored by the
// owning node's anchor times N widths of child 0. Grid: cells of child 0's
// size plus the spacing, the w x h block anchored by the owning node's
// anchor; empty slots (menu-entry list only) shift later children; rows past
// h continue downwards. A width override of 1 or more replaces the column
// count, else a height override of 1 or more the row count. A column count
// below 1 counts as 1. Any other layout value draws nothing. A child whose
// hidden flag is set draws nothing but keeps its place.
//
// A vertical list in a panel (a panel height above 0: the owning node's
// height) draws only the run of children that fits the panel, from its
// first shown child; scroll_to_show moves that child just far enough for
// the selected one to be in the run, so a list longer than its panel
// scrolls with the selection and never runs past the panel's bottom. The
// run is at least one child; children count with their scaled height plus
// the spacing between them.
//
// Main thread only; allocates nothing.

#include "core/array.h"
#include "core/int_vec.h"
#include "core/vec2.h"
#include "gui/gui_child_list.h"
#include "gui/gui_node_instance.h"

#include <cstdint>

struct MenuListLayout {
    enum class Kind : int32_t { vertical, horizontal, grid };

    int32_t kind = 0;
    float extraSpacing = 0.0f;
    IntVec2 gridSize{3, 3};
    int32_t gridWidthOverride = 0;
    int32_t gridHeightOverride = 0;
    // The grid's empty slots; none for a list without them.
    const Array<int32_t>* emptySlots = nullptr;
    // The anchor of the owning node's record.
    Vec2 anchor;
    // Vertical only, above 0: the height the children must fit in, from
    // `firstShown` on.
    float panelHeight = 0.0f;
    int32_t firstShown = 0;
};

// The first child a vertical list in a panel of `panelHeight` shows so that
// child `selected` is shown, moved from `firstShown` no further than needed
// (and back while the children from there to the last one fit, so a list
// that shrank fills its panel again); a selected index outside the children
// keeps the run where it is. 0 without a panel.
int32_t scroll_to_show(const gui_child_list::Children& children, float extraSpacing, float panelHeight,
                       int32_t firstShown, int32_t selected);

void draw_menu_list(const gui_child_list::Children& children, const MenuListLayout& layout,
                    GuiNodeInstance::DrawingContext_s context);
