/*
 * Lays out the children of a list node and draws them in index order. Control enters at
 * draw_menu_list, which branches on the layout kind. The vertical and horizontal walks move the
 * position by each child's own scaled size, while draw_grid computes each position afresh from a
 * common base. The context arrives by value, so moving its position leaves the caller's context as
 * it was, and nothing is kept between calls.
 */
#include "gui/gui_menu_list_layout.h"

#include <algorithm>

namespace {

using Context = GuiNodeInstance::DrawingContext_s;

IntVec2 grid_of(const MenuListLayout& layout)
{
    // A width override hides a height override: a 3 x 3 grid with overrides 5 and 2 becomes 5 x 3.
    // The row count is not clamped, because it enters the block's height and never a division.
    IntVec2 grid = layout.gridSize;
    if (layout.gridWidthOverride >= 1)
        grid.x = layout.gridWidthOverride;
    else if (layout.gridHeightOverride >= 1)
        grid.y = layout.gridHeightOverride;
    // A grid of no columns would divide by zero below.
    grid.x = std::max(grid.x, 1);
    return grid;
}

bool is_empty_slot(const MenuListLayout& layout, int32_t slot)
{
    if (!layout.emptySlots || layout.emptySlots->is_null()) return false;
    return std::find(layout.emptySlots->begin(), layout.emptySlots->end(), slot) != layout.emptySlots->end();
}

Vec2 anchor_of(const GuiNodeInstance* child)
{
    return child && child->_data ? child->_data->anchor : Vec2();
}

void draw_grid(const gui_child_list::Children& children, const MenuListLayout& layout, Context context)
{
    const Vec2 s = context.scale;
    const float sp = layout.extraSpacing;
    const Vec2 c0 = gui_child_list::size_of(gui_child_list::at(children, 0));
    const IntVec2 grid = grid_of(layout);
    const Vec2 cell(s.x * (sp + c0.x), s.y * (sp + c0.y));
    // The last cell's spacing is taken off again. Three columns of width 100 with spacing 10 at
    // scale 1 give 3 * 110 - 10 = 320, so an anchor of 0.5 moves the base 160 to the left.
    const Vec2 block(cell.x * static_cast<float>(grid.x) - sp * s.x, cell.y * static_cast<float>(grid.y) - sp * s.y);
    const Vec2 base = context.position - Vec2(layout.anchor.x * block.x, layout.anchor.y * block.y);
    int32_t slot = 0;
    for (int32_t i = 0; i < gui_child_list::count(children); ++i) {
        while (is_empty_slot(layout, slot)) ++slot;
        GuiNodeInstance* child = gui_child_list::at(children, i);
        const Vec2 size = gui_child_list::size_of(child);
        const Vec2 anchor = anchor_of(child);
        const int32_t column = slot % grid.x;
        const int32_t row = slot / grid.x;
        context.position = base + Vec2(static_cast<float>(column) * cell.x, static_cast<float>(row) * cell.y) +
                           Vec2(s.x * anchor.x * size.x, s.y * anchor.y * size.y);
        gui_child_list::draw(child, context);
        ++slot;
    }
}

}  // namespace

void draw_menu_list(const gui_child_list::Children& children, const MenuListLayout& layout, Context context)
{
    const int32_t n = gui_child_list::count(children);
    // Both anchored layouts measure child 0, so an empty list has to leave before them.
    if (n == 0) return;
    const Vec2 s = context.scale;
    const float sp = layout.extraSpacing;
    switch (static_cast<MenuListLayout::Kind>(layout.kind)) {
    case MenuListLayout::Kind::grid:
        draw_grid(children, layout, context);
        return;
    case MenuListLayout::Kind::horizontal: {
        const Vec2 c0 = gui_child_list::size_of(gui_child_list::at(children, 0));
        context.position.x -= static_cast<float>(n) * s.x * c0.x * layout.anchor.x;
        for (int32_t i = 0; i < n; ++i) {
            GuiNodeInstance* child = gui_child_list::at(children, i);
            gui_child_list::draw(child, context);
            // The child's own scale applies to its size but not to the spacing: width 100 at scale
            // 2, spacing 10 and context scale 0.5 advance by 105. A null child takes no room.
            if (child) context.position.x += (child->_scale.x * child->LocalSize().x + sp) * s.x;
        }
        return;
    }
    case MenuListLayout::Kind::vertical:
        // The owner's anchor plays no part here; the first child is drawn at the context's
        // position as it came in.
        for (int32_t i = 0; i < n; ++i) {
            GuiNodeInstance* child = gui_child_list::at(children, i);
            gui_child_list::draw(child, context);
            if (child) context.position.y += (child->_scale.y * child->LocalSize().y + sp) * s.y;
        }
        return;
    }
}
