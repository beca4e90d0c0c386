#pragma once
// The run-time component kinds: one per GuiComponentData kind, named after
// it (GuiHideIftrueData makes GuiHideIfTrueInstance). Each derives from
// GuiComponentInstanceBase<T> (T its data kind; no level of its own,
// gui/gui_component_instance.h) and is a kind part of the
// GuiComponentInstance message under the same number as its data kind
// (schema/gui/gui_component_data.h). Fourteen kinds persist members, mostly
// the node instances they build for their children (whole GuiNodeInstance
// messages); the rest is run-time state that is never persisted, copied or
// compared. Reached through the type model's dispatch alone. The behaviour
// kinds are declared by family in the headers included below (visibility,
// blink and highlight, colour, setters, context setters, motion, bars, the
// combo counter, the score pop-ups); kinds whose behaviour comes with their
// own family are made and bound, and do nothing in their hooks until then.

#include "core/array.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_added_score_instance.h"
#include "gui/gui_bar_component_instances.h"
#include "gui/gui_blink_component_instances.h"
#include "gui/gui_color_component_instances.h"
#include "gui/gui_context_setter_component_instances.h"
#include "gui/gui_motion_component_instances.h"
#include "gui/gui_scale_with_value_instance.h"
#include "gui/gui_setter_component_instances.h"
#include "gui/gui_visibility_component_instances.h"
#include "gui/gui_list_component_instances.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_visibility_components.h"
#include "schema/display_language.h"

#include <cstdint>
#include <limits>
#include <memory>


// Draws its node and the node's subtree in the language of the current menu
// entry (none without one: texts then come from "en"). The language is
// forced through display_language, never written to the settings; the
// node's draw puts the previous state back even when a draw throws.
class GuiForceTextLanguageInstance : public GuiComponentInstanceBase<GuiForceTextLanguageData> {
public:
    display_language::State lastUsedLanguage;
    String forcedLanguage;

protected:
    void internal_update(const GuiForceTextLanguageData& data) override;
    void internal_predraw(const GuiForceTextLanguageData* data, const DrawingContext_s& context) override;
    void internal_postdraw(const GuiForceTextLanguageData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiForceTextLanguageInstance, GuiComponentInstanceBase<GuiForceTextLanguageData>, 78)

// Updates and draws the node instances it holds (filled only when the
// record is read back or copied), each at the context's position plus the
// context's scale times its own position. Each instance is updated with its
// own record and no parent.
class GuiMultiTextInstance : public GuiComponentInstanceBase<GuiMultiTextData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Position of each instance, same index, in the node's unscaled space.
    Array<Vec2> instancePosArray;

protected:
    void internal_update(const GuiMultiTextData& data) override;
    void internal_draw(const GuiMultiTextData* data, const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiMultiTextInstance, GuiComponentInstanceBase<GuiMultiTextData>, 88,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, instancePosArray))

