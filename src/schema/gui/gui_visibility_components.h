#pragma once
// Component kinds that hide or show their node: by the truth of GUI values
// (the twins hide-if-true and hide-if-false, which number the same members
// differently), by menu selection, validation or controller assignment, by a
// fixed condition, by the visibility of other named nodes, by comparisons of
// GUI values, and for a while after a HUD event. Each is a kind part of the
// component message (schema/gui/gui_component_data.h) under its number.
// Defaults are the constructors' values.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/ui_event_type_enum.h"

#include <cstdint>
#include <memory>

// The member `or` of the twins is a C++ keyword: it is `anyOf` in code and
// keeps its name "or" in the record model (text forms, value paths).
#define KEX_GUI_OR_FIELD(tag) ::record_decl::field<&Self::anyOf>(tag, "or")

// Hides its node on true values; field 1 is unassigned.
class GuiHideIftrueData : public GuiComponentData {
public:
    Array<GuiValueEnum> value;
    // True: hidden when at least one value is true; false: only when all are.
    bool anyOf = true;
};
KEX_SUBCLASS(GuiHideIftrueData, GuiComponentData, 29,
    KEX_FIELD(2, value),
    KEX_GUI_OR_FIELD(3),
    KEX_TYPE_LABEL("hide if true"))

// Hides its node on false values.
class GuiHideIfFalseData : public GuiComponentData {
public:
    Array<GuiValueEnum> value;
    // True: hidden when at least one value is false; false: only when all are.
    bool anyOf = true;
};
KEX_SUBCLASS(GuiHideIfFalseData, GuiComponentData, 34,
    KEX_FIELD(1, value),
    KEX_GUI_OR_FIELD(2),
    KEX_TYPE_LABEL("hide if false"))

#undef KEX_GUI_OR_FIELD

// On a menu screen, hides its node unless the player has the node's entry selected.
class GuiHideIfNotSelectedData : public GuiComponentData {
public:
    int32_t playerNum = 0;
};
KEX_SUBCLASS(GuiHideIfNotSelectedData, GuiComponentData, 7,
    KEX_FIELD(1, playerNum),
    KEX_TYPE_LABEL("hide if not selected"))

// Hides its node unless a player has validated the character of the node's entry.
class GuiHideIfNotCharacterValidatedData : public GuiComponentData {};
KEX_SUBCLASS(GuiHideIfNotCharacterValidatedData, GuiComponentData, 9,
    KEX_TYPE_LABEL("hide if character is not validated"))

// Hides its node by a fixed condition.
class GuiHideIfData : public GuiComponentData {
public:
    enum class ConditionEnum : int32_t {
        always,
        never,
        demoMode,
        noGoRight,
        noWeapon,
        noTrainWarningNear,
        noTrainWarningFar,
        noTrainWarningHigh,
        noDemoMode,
        count,
    };

    ConditionEnum condition = ConditionEnum::always;
};
KEX_ENUM(GuiHideIfData::ConditionEnum, always, never, demoMode, noGoRight, noWeapon, noTrainWarningNear,
         noTrainWarningFar, noTrainWarningHigh, noDemoMode, count)
KEX_SUBCLASS(GuiHideIfData, GuiComponentData, 11,
    KEX_FIELD(1, condition),
    KEX_TYPE_LABEL("hide if"))

// Hides its node while the context's local player slot has no controller.
class GuiHideIfUnassignedData : public GuiComponentData {};
KEX_SUBCLASS(GuiHideIfUnassignedData, GuiComponentData, 24,
    KEX_TYPE_LABEL("hide if controller is unassigned"))

// On a menu screen, hides its node unless a counted player has the node's
// entry selected and validated; -1 counts every player.
class GuiHideIfNotValidatedData : public GuiComponentData {
public:
    int32_t playerNum = 0;
};
KEX_SUBCLASS(GuiHideIfNotValidatedData, GuiComponentData, 31,
    KEX_FIELD(1, playerNum),
    KEX_TYPE_LABEL("hide if not validated"))

// Shows its node for a while after a HUD event of the given kind: displayTime
// frames plus displayTimeAddedMax frames scaled by the value of
// displayTimeAddedValue over addedValueAtMaxAdddedTime (clamped to 0..1).
class GuiShowOnEventData : public GuiComponentData {
public:
    UiEventTypeEnum eventType = UiEventTypeEnum::gotHit;
    int32_t displayTime = 0;
    GuiValueEnum displayTimeAddedValue = GuiValueEnum::lastComboTotalDamages;
    int32_t displayTimeAddedMax = 0;
    int32_t addedValueAtMaxAdddedTime = 1100;
};
KEX_SUBCLASS(GuiShowOnEventData, GuiComponentData, 64,
    KEX_FIELD(1, eventType),
    KEX_FIELD(2, displayTime),
    KEX_FIELD(3, displayTimeAddedValue),
    KEX_FIELD(4, displayTimeAddedMax),
    KEX_FIELD(5, addedValueAtMaxAdddedTime),
    KEX_TYPE_LABEL("show on event"))

// Unless already hidden, hides its node while a listed node of its tree shows.
class GuiHideIfVisibleData : public GuiComponentData {
public:
    Array<String> nodeNameArray;
};
KEX_SUBCLASS(GuiHideIfVisibleData, GuiComponentData, 65,
    KEX_FIELD(1, nodeNameArray),
    KEX_TYPE_LABEL("hide if visible"))

// Hides its node while every condition holds; fields 1 to 3 do not occur.
class GuiHideIfValueData : public GuiComponentData {
public:
    enum class ConditionEnum : int32_t { equals, over, under, overOrEquals, underOrEquals, notEquals, count };

    // One comparison of a GUI value (as a number) with value2; `count` always holds.
    class Condition {
    public:
        GuiValueEnum value1 = GuiValueEnum::characterLife;
        ConditionEnum condition = ConditionEnum::equals;
        float value2 = 0.0f;
    };

    Array<std::shared_ptr<Condition>> conditionArray{std::make_shared<Condition>()};
};
KEX_ENUM(GuiHideIfValueData::ConditionEnum, equals, over, under, overOrEquals, underOrEquals, notEquals, count)
KEX_CLASS(GuiHideIfValueData::Condition,
    KEX_FIELD(1, value1),
    KEX_FIELD(2, condition),
    KEX_FIELD(3, value2),
    KEX_PROTO_ROOT)
KEX_SUBCLASS(GuiHideIfValueData, GuiComponentData, 73,
    KEX_FIELD(4, conditionArray),
    KEX_TYPE_LABEL("hide if value"))
