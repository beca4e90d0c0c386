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

class GuiOneChildByPlayerInstance : public GuiComponentInstanceBase<GuiOneChildByPlayerData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> childArray;

    // The one kind whose children the node's dynamic child list shows.
    const NodeArray& DynamicChildArray() const override { return childArray.is_null() ? emptyChildArray() : childArray; }
};
KEX_SUBCLASS(GuiOneChildByPlayerInstance, GuiComponentInstanceBase<GuiOneChildByPlayerData>, 2,
    KEX_FIELD(1, childArray))

class GuiOneChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Negative: the data's sub-menu id.
    int32_t subMenuOverride = -1;
};
KEX_SUBCLASS(GuiOneChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneChildByMenuEntryData>, 4,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, subMenuOverride))

class GuiExtraLifeBarsInstance : public GuiComponentInstanceBase<GuiExtraLifeBarsData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiExtraLifeBarsInstance, GuiComponentInstanceBase<GuiExtraLifeBarsData>, 12,
    KEX_FIELD(1, instanceArray))

class GuiOneScrollableChildByMenuEntryInstance : public GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneScrollableChildByMenuEntryInstance, GuiComponentInstanceBase<GuiOneScrollableChildByMenuEntryData>, 20,
    KEX_FIELD(1, instanceArray))

class GuiNodeSpawnerInstance : public GuiComponentInstanceBase<GuiNodeSpawnerData> {
public:
    std::shared_ptr<GuiNodeInstance> instance;
};
KEX_SUBCLASS(GuiNodeSpawnerInstance, GuiComponentInstanceBase<GuiNodeSpawnerData>, 22,
    KEX_FIELD(1, instance))

class GuiPlayerNodeInstance : public GuiComponentInstanceBase<GuiPlayerNodeData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiPlayerNodeInstance, GuiComponentInstanceBase<GuiPlayerNodeData>, 23,
    KEX_FIELD(1, instanceArray))

class GuiMultiSpriteInstance : public GuiComponentInstanceBase<GuiMultiSpriteData> {};
KEX_SUBCLASS(GuiMultiSpriteInstance, GuiComponentInstanceBase<GuiMultiSpriteData>, 40)

class GuiAnimatedSpriteSpawnerInstance : public GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData> {};
KEX_SUBCLASS(GuiAnimatedSpriteSpawnerInstance, GuiComponentInstanceBase<GuiAnimatedSpriteSpawnerData>, 47)

class GuiMovestarsInstance : public GuiComponentInstanceBase<GuiMovestarsData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // The star amount shown, moving toward the real amount.
    float tweenedValue = 0.0f;
};
KEX_SUBCLASS(GuiMovestarsInstance, GuiComponentInstanceBase<GuiMovestarsData>, 59,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, tweenedValue))

class GuiOneChildPerBossInstance : public GuiComponentInstanceBase<GuiOneChildPerBossData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerBossInstance, GuiComponentInstanceBase<GuiOneChildPerBossData>, 60,
    KEX_FIELD(1, instanceArray))

class GuiSetCutsceneFrameInstance : public GuiComponentInstanceBase<GuiSetCutsceneFrameData> {};
KEX_SUBCLASS(GuiSetCutsceneFrameInstance, GuiComponentInstanceBase<GuiSetCutsceneFrameData>, 61)

class GuiPlayToKeyInstance : public GuiComponentInstanceBase<GuiPlayToKeyData> {};
KEX_SUBCLASS(GuiPlayToKeyInstance, GuiComponentInstanceBase<GuiPlayToKeyData>, 75)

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
    void internal_predraw(const GuiForceTextLanguageData* data, DrawingContext_s context) override;
    void internal_postdraw(const GuiForceTextLanguageData* data, DrawingContext_s context) override;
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
    void internal_draw(const GuiMultiTextData* data, DrawingContext_s context) override;
};
KEX_SUBCLASS(GuiMultiTextInstance, GuiComponentInstanceBase<GuiMultiTextData>, 88,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, instancePosArray))

class GuiOneChildPerObjectiveInstance : public GuiComponentInstanceBase<GuiOneChildPerObjectiveData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerObjectiveInstance, GuiComponentInstanceBase<GuiOneChildPerObjectiveData>, 89,
    KEX_FIELD(1, instanceArray))

class GuiOneChildPerCommandInstance : public GuiComponentInstanceBase<GuiOneChildPerCommandData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildPerCommandInstance, GuiComponentInstanceBase<GuiOneChildPerCommandData>, 90,
    KEX_FIELD(1, instanceArray))

class GuiOneChildByBonusInstance : public GuiComponentInstanceBase<GuiOneChildByBonusData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
};
KEX_SUBCLASS(GuiOneChildByBonusInstance, GuiComponentInstanceBase<GuiOneChildByBonusData>, 92,
    KEX_FIELD(1, instanceArray))

class GuiMultiChildrenInstance : public GuiComponentInstanceBase<GuiMultiChildrenData> {
public:
    Array<std::shared_ptr<GuiNodeInstance>> instanceArray;
    // Above 0: replaces the data's grid width.
    int32_t gridWidthOverride = 0;
    // Above 0 (and no width override): replaces the data's grid height.
    int32_t gridHeightOverride = 0;
    // Children to show; instanceArray is resized to it.
    int32_t count = 0;
};
KEX_SUBCLASS(GuiMultiChildrenInstance, GuiComponentInstanceBase<GuiMultiChildrenData>, 94,
    KEX_FIELD(1, instanceArray),
    KEX_FIELD(2, gridWidthOverride),
    KEX_FIELD(3, gridHeightOverride),
    KEX_FIELD(4, count))
