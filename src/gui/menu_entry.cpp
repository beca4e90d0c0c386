/*
 * Runs or refuses a selected menu entry through the shared menuEntryLinks, and fills a percentage
 * selector's options.
 */
#include "gui/menu_entry.h"

#include "gui/menu_entry_links.h"

MenuEntryLinks menuEntryLinks;

bool MenuEntry::IsLocked() const
{
    return unlockCondition && !menuEntryLinks.condition_holds(unlockCondition);
}

void MenuEntry::select(int32_t controllerId)
{
    if (!selectedAction) return;
    if (!IsLocked()) {
        selectedAction(controllerId);
        return;
    }
    // Being locked implies a condition exists, so the dereference is valid.
    const String reason = menuEntryLinks.locked_reason(*unlockCondition);
    if (!reason.is_null()) menuEntryLinks.show_locked_reason(reason);
}

PercentageSelectorMenuEntry::PercentageSelectorMenuEntry(int32_t step, int32_t min, int32_t max)
{
    // A step below 1 would never pass max.
    const int32_t by = std::max(step, 1);
    // The 64-bit counter cannot overflow near the int32_t limit. Step 30 from 0 to 100 stops at
    // 90.
    for (int64_t value = min; value <= max; value += by) optionList.push_back(static_cast<int32_t>(value));
    static const String percentKey("OPT_PERCENT");
    OptionToString = [](const int32_t& value) { return main_::get_string(percentKey, value); };
}
