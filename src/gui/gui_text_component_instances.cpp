/*
 * Two text components: one forces a display language between predraw and postdraw, the other
 * updates a set of instances and draws them at their own positions.
 */
#include "gui/gui_component_instances.h"
#include "gui/gui_context.h"
#include "gui/menu_entry.h"

#include <algorithm>

void GuiForceTextLanguageInstance::internal_update(const GuiForceTextLanguageData& /*data*/)
{
    const MenuEntry* entry = gui_context::get_MenuEntry();
    forcedLanguage = entry ? entry->language_code() : String();
}

void GuiForceTextLanguageInstance::internal_predraw(const GuiForceTextLanguageData* /*data*/, const DrawingContext_s& /*context*/)
{
    // Must be read before force(), or postdraw would restore the forced language.
    lastUsedLanguage = display_language::state();
    display_language::force(forcedLanguage);
}

void GuiForceTextLanguageInstance::internal_postdraw(const GuiForceTextLanguageData* /*data*/, const DrawingContext_s& /*context*/)
{
    display_language::restore(lastUsedLanguage);
}

void GuiMultiTextInstance::internal_update(const GuiMultiTextData& /*data*/)
{
    if (instanceArray.is_null()) return;
    for (const auto& instance : instanceArray) {
        if (!instance || !instance->_data) continue;  // nothing to show it with
        // Initialised again ahead of each update, from the instance's own data.
        instance->transient_init(instance->_data, nullptr);
        instance->update(instance->_data, nullptr);
    }
}

void GuiMultiTextInstance::internal_draw(const GuiMultiTextData* /*data*/, const DrawingContext_s& context)
{
    if (instanceArray.is_null()) return;
    // The shorter array decides: three instances with two positions draw two.
    const int32_t count = instancePosArray.is_null() ? 0 : std::min(instanceArray.Length(), instancePosArray.Length());
    for (int32_t i = 0; i < count; ++i) {
        // A fresh copy per instance keeps one position from adding to the next.
        DrawingContext_s at = context;
        at.position = context.position + context.scale * instancePosArray[i];
        if (instanceArray[i]) instanceArray[i]->draw(at);
    }
}
