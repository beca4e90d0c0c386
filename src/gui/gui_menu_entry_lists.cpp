// The menu-entry list, the counted list and the scrollable menu-entry list.
#include "gui/gui_child_list.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_menu_list_layout.h"
#include "gui/gui_screen.h"
#include "core/easings.h"

#include <algorithm>
#include <cmath>

namespace {

// A non-null result also guarantees that gameScreen is set, which the scrollable list relies on
// when it asks for the selection.
const List<std::shared_ptr<MenuEntry>>* menu_entries()
{
    GuiScreen* screen = gui_context::gameScreen;
    if (!screen || !screen->is_menu_screen()) return nullptr;
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    return entries && !entries->is_null() ? entries : nullptr;
}

// A null entry counts as sub-menu 0.
int32_t sub_menu_of(const std::shared_ptr<MenuEntry>& entry)
{
    return entry ? entry->subMenuId : 0;
}

Vec2 owner_anchor(const GuiNodeInstance* owner)
{
    return owner && owner->_data ? owner->_data->anchor : Vec2();
}

}  // namespace

void GuiOneChildByMenuEntryInstance::internal_update(const GuiOneChildByMenuEntryData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const List<std::shared_ptr<MenuEntry>>* entries = menu_entries();
    // Without a menu list the existing children are kept as they were; an unresolved layout, by
    // contrast, empties the array below.
    if (!entries) return;
    const int32_t block = subMenuOverride >= 0 ? subMenuOverride : _data->subMenuId;
    // Counting first lets the array be sized once before it is filled. Both passes must use the
    // same test, or `i` could run past the array. For sub-menu ids 0, 1, 1, 0 and block 1, `n` is
    // 2 and the children get menuEntryId 1 and 2.
    int32_t n = 0;
    for (int32_t j = 0; j < entries->Count(); ++j)
        if (sub_menu_of((*entries)[j]) == block) ++n;
    gui_child_list::resize(instanceArray, layout ? n : 0);
    if (!layout) return;
    gui_context::playerId = _data->controllerId;
    int32_t i = 0;
    for (int32_t j = 0; j < entries->Count(); ++j) {
        if (sub_menu_of((*entries)[j]) != block) continue;
        // The context takes the index in the whole list, not the child's index within the block.
        // It has to be set before the refresh so that the child updates against its own entry.
        gui_context::menuEntryId = j;
        gui_child_list::refresh(instanceArray[i], layout);
        ++i;
    }
}

void GuiOneChildByMenuEntryInstance::internal_draw(const GuiOneChildByMenuEntryData* data, const DrawingContext_s& context)
{
    if (!data) return;
    MenuListLayout layout;
    layout.kind = static_cast<int32_t>(data->layout);
    layout.extraSpacing = data->extraSpacing;
    layout.gridSize = data->gridSize;
    layout.gridWidthOverride = gridWidthOverride;
    layout.gridHeightOverride = gridHeightOverride;
    // Points into the data record rather than copying the array, so the layout must not outlive
    // this call.
    layout.emptySlots = &data->emptySlotArray;
    layout.anchor = owner_anchor(_parent);
    draw_menu_list(instanceArray, layout, context);
}

void GuiMultiChildrenInstance::internal_update(const GuiMultiChildrenData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    gui_child_list::resize(instanceArray, layout ? count : 0);
    // Looping over the array's own count rather than `count` means a null layout, which leaves no
    // children, is never passed to refresh.
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) gui_child_list::refresh(instanceArray[i], layout);
}

void GuiMultiChildrenInstance::internal_draw(const GuiMultiChildrenData* data, const DrawingContext_s& context)
{
    if (!data) return;
    MenuListLayout layout;
    layout.kind = static_cast<int32_t>(data->layout);
    layout.extraSpacing = data->extraSpacing;
    layout.gridSize = data->gridSize;
    layout.gridWidthOverride = gridWidthOverride;
    layout.gridHeightOverride = gridHeightOverride;
    layout.anchor = owner_anchor(_parent);
    draw_menu_list(instanceArray, layout, context);
}

void GuiOneScrollableChildByMenuEntryInstance::internal_update(const GuiOneScrollableChildByMenuEntryData& data)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const List<std::shared_ptr<MenuEntry>>* entries = menu_entries();
    if (!entries) return;
    gui_child_list::resize(instanceArray, layout ? entries->Count() : 0);
    const int32_t n = gui_child_list::count(instanceArray);
    for (int32_t i = 0; i < n; ++i) {
        gui_context::menuEntryId = i;
        gui_child_list::refresh(instanceArray[i], layout);
    }
    // The list follows the screen's selection rather than counting presses
    // of its own: a menu that wraps round, moves on a held direction or
    // skips an entry moves its cursor without one press per entry, and a
    // press while the scroll still moves does move the cursor. Each entry
    // the cursor went past is one step: down, the list scrolls a row once
    // the selection is past `verticalElementCount`; up, it scrolls back a
    // row while the selection is not the first.
    const int32_t selected = gui_context::gameScreen->get_selected_menu_entry_id(0);
    // The first row's height stands for every row in the scroll steps and in the visibility test,
    // so the template's rows should be equally high.
    const float rowHeight = gui_child_list::size_of(gui_child_list::at(instanceArray, 0)).y;
    // A selection outside the rows, or one that has not moved, leaves the target and any running
    // animation alone.
    if (selected >= 0 && selected < n && selected != scrollMenuSelectedEntry) {
        animAccumulator = 0.0f;
        previousScrollValue = scrollValue;
        while (scrollMenuSelectedEntry < selected) {
            // The test uses the position before the step. With verticalElementCount 4, going from
            // 0 to 6 scrolls only on the step from 5 to 6, so the view becomes rows 1 to 6.
            if (scrollMenuSelectedEntry > data.verticalElementCount) scrollValue -= rowHeight;
            ++scrollMenuSelectedEntry;
        }
        while (scrollMenuSelectedEntry > selected) {
            scrollMenuSelectedEntry = std::min(scrollMenuSelectedEntry - 1, n - 1);
            scrollValue += rowHeight;
        }
    }
    // The refresh loop left menuEntryId at the last row, so it is set back to the selected one.
    gui_context::menuEntryId = scrollMenuSelectedEntry;
    // Upward steps add a row height even when nothing was scrolled, so the surplus is cut off
    // here. This must come before the rows are hidden, since their range is computed from
    // scrollValue.
    scrollValue = std::min(scrollValue, 0.0f);
    gui_context::scrollMenuSelectedEntry = scrollMenuSelectedEntry;
    hide_rows_out_of_view(data.verticalElementCount, rowHeight);
}

// Uses the target scroll, not the eased one, so rows leaving the view disappear as the animation
// starts. It only sets _isHidden and never clears it.
void GuiOneScrollableChildByMenuEntryInstance::hide_rows_out_of_view(int32_t verticalElementCount, float rowHeight)
{
    // Written as a negation so that a NaN height is refused along with zero and negative ones
    // before the division.
    if (!(rowHeight > 0.0f)) return;
    // Rounding absorbs float error from repeated steps. A scrollValue of -80 with rows 40 high
    // gives first 2, and verticalElementCount 4 gives last 7, six rows in all.
    const auto first = static_cast<int32_t>(std::lround(-scrollValue / rowHeight));
    const int32_t last = first + std::max(verticalElementCount, 0) + 1;
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i)
        if (GuiNodeInstance* child = gui_child_list::at(instanceArray, i); child && (i < first || i > last))
            child->_isHidden = true;
}

void GuiOneScrollableChildByMenuEntryInstance::internal_draw(const GuiOneScrollableChildByMenuEntryData* data,
                                                             const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (!data || instanceArray.is_null()) return;
    // The step is per draw, not per elapsed time: a scrollSpeed of 2 finishes in about 30 draws.
    animAccumulator = std::min(animAccumulator + data->scrollSpeed * 0.016666668f, 1.0f);
    const float e = easings::interpolate(animAccumulator, data->scrollCurveType);
    // Blends from the previous target to the new one and replaces any offset.y passed in. From 0
    // to -40 with `e` at 0.25 and scale 2, the offset is -20.
    context.offset.y = (e * scrollValue + (1.0f - e) * previousScrollValue) * context.scale.y;
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        GuiNodeInstance* child = gui_child_list::at(instanceArray, i);
        gui_child_list::draw(child, context);
        // Hidden rows advance the position too; skipping them would shift the visible rows, as the
        // scroll offset already counts them.
        context.position.y += gui_child_list::size_of(child).y * context.scale.y;
    }
}
