// The menu-entry list, the counted list and the scrollable menu-entry list.
#include "gui/gui_child_list.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_menu_list_layout.h"
#include "gui/gui_screen.h"
#include "core/easings.h"
#include "platform/input.h"

#include <algorithm>

namespace {

const List<std::shared_ptr<MenuEntry>>* menu_entries()
{
    GuiScreen* screen = gui_context::gameScreen;
    if (!screen || !screen->is_menu_screen()) return nullptr;
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    return entries && !entries->is_null() ? entries : nullptr;
}

int32_t sub_menu_of(const std::shared_ptr<MenuEntry>& entry)
{
    return entry ? entry->subMenuId : 0;
}

Vec2 owner_anchor(const GuiNodeInstance* owner)
{
    return owner && owner->_data ? owner->_data->anchor : Vec2();
}

float panel_height(const GuiNodeInstance* owner)
{
    return owner ? owner->LocalSize().y : 0.0f;
}

}  // namespace

void GuiOneChildByMenuEntryInstance::internal_update(const GuiOneChildByMenuEntryData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const List<std::shared_ptr<MenuEntry>>* entries = menu_entries();
    if (!entries) return;
    const int32_t block = subMenuOverride >= 0 ? subMenuOverride : _data->subMenuId;
    int32_t n = 0;
    for (int32_t j = 0; j < entries->Count(); ++j)
        if (sub_menu_of((*entries)[j]) == block) ++n;
    gui_child_list::resize(instanceArray, layout ? n : 0);
    if (!layout) return;
    gui_context::playerId = _data->controllerId;
    const int32_t selectedEntry = gui_context::gameScreen->get_selected_menu_entry_id(_data->controllerId);
    int32_t selectedChild = -1;
    int32_t i = 0;
    for (int32_t j = 0; j < entries->Count(); ++j) {
        if (sub_menu_of((*entries)[j]) != block) continue;
        gui_context::menuEntryId = j;
        gui_child_list::refresh(instanceArray[i], layout);
        if (j == selectedEntry) selectedChild = i;
        ++i;
    }
    const bool vertical = _data->layout == GuiOneChildByMenuEntryData::LayoutEnum::vertical;
    firstShownChild = vertical ? scroll_to_show(instanceArray, _data->extraSpacing, panel_height(_parent), firstShownChild,
                                                selectedChild)
                               : 0;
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
    layout.emptySlots = &data->emptySlotArray;
    layout.anchor = owner_anchor(_parent);
    layout.panelHeight = panel_height(_parent);
    layout.firstShown = firstShownChild;
    draw_menu_list(instanceArray, layout, context);
}

void GuiMultiChildrenInstance::internal_update(const GuiMultiChildrenData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    gui_child_list::resize(instanceArray, layout ? count : 0);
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
    const bool wasPastWindow = scrollMenuSelectedEntry > data.verticalElementCount;
    const float rowHeight = gui_child_list::size_of(gui_child_list::at(instanceArray, 0)).y;
    // A press while the scroll still moves is dropped, not queued.
    const bool idle = n > 0 && animAccumulator == 1.0f;
    if (idle && input::is_just_pressed_on_any_controller(ActionEnum::menuDown) && scrollMenuSelectedEntry < n - 1) {
        animAccumulator = 0.0f;
        previousScrollValue = scrollValue;
        if (wasPastWindow) scrollValue -= rowHeight;
        scrollMenuSelectedEntry = std::min(scrollMenuSelectedEntry + 1, n - 1);
    } else if (idle && input::is_just_pressed_on_any_controller(ActionEnum::menuUp)) {
        animAccumulator = 0.0f;
        previousScrollValue = scrollValue;
        if (scrollMenuSelectedEntry >= 1) {
            scrollMenuSelectedEntry = std::min(scrollMenuSelectedEntry - 1, n - 1);
            scrollValue += rowHeight;
        }
    }
    gui_context::menuEntryId = scrollMenuSelectedEntry;
    scrollValue = std::min(scrollValue, 0.0f);
    gui_context::scrollMenuSelectedEntry = scrollMenuSelectedEntry;
}

void GuiOneScrollableChildByMenuEntryInstance::internal_draw(const GuiOneScrollableChildByMenuEntryData* data,
                                                             const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (!data || instanceArray.is_null()) return;
    animAccumulator = std::min(animAccumulator + data->scrollSpeed * 0.016666668f, 1.0f);
    const float e = easings::interpolate(animAccumulator, data->scrollCurveType);
    context.offset.y = (e * scrollValue + (1.0f - e) * previousScrollValue) * context.scale.y;
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        GuiNodeInstance* child = gui_child_list::at(instanceArray, i);
        gui_child_list::draw(child, context);
        context.position.y += gui_child_list::size_of(child).y * context.scale.y;
    }
}
