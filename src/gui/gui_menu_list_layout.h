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
};

void draw_menu_list(const gui_child_list::Children& children, const MenuListLayout& layout,
                    GuiNodeInstance::DrawingContext_s context);
