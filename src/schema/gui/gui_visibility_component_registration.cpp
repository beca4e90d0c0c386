/*
 * Hands the GUI visibility component types to the reflection and proto registration templates,
 * with one function for each. The KEX_DEFINE_TYPES list and both functions name the same thirteen
 * types in the same order, so the three lists have to be kept in step.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_visibility_components.h"

KEX_DEFINE_TYPES(GuiHideIftrueData, GuiHideIfFalseData, GuiHideIfNotSelectedData, GuiHideIfNotCharacterValidatedData,
                 GuiHideIfData, GuiHideIfData::ConditionEnum, GuiHideIfUnassignedData, GuiHideIfNotValidatedData,
                 GuiShowOnEventData, GuiHideIfVisibleData, GuiHideIfValueData, GuiHideIfValueData::ConditionEnum,
                 GuiHideIfValueData::Condition)

void register_gui_visibility_component_record_types()
{
    // The two nested enums and Condition are listed beside the components that hold them, because
    // each has its own KEX_ENUM or KEX_CLASS declaration in the header and is a type in its own
    // right.
    reflection::register_types<GuiHideIftrueData, GuiHideIfFalseData, GuiHideIfNotSelectedData,
                               GuiHideIfNotCharacterValidatedData, GuiHideIfData, GuiHideIfData::ConditionEnum,
                               GuiHideIfUnassignedData, GuiHideIfNotValidatedData, GuiShowOnEventData,
                               GuiHideIfVisibleData, GuiHideIfValueData, GuiHideIfValueData::ConditionEnum,
                               GuiHideIfValueData::Condition>();
}

void register_gui_visibility_component_proto_types()
{
    register_proto_types<GuiHideIftrueData, GuiHideIfFalseData, GuiHideIfNotSelectedData,
                         GuiHideIfNotCharacterValidatedData, GuiHideIfData, GuiHideIfData::ConditionEnum,
                         GuiHideIfUnassignedData, GuiHideIfNotValidatedData, GuiShowOnEventData, GuiHideIfVisibleData,
                         GuiHideIfValueData, GuiHideIfValueData::ConditionEnum, GuiHideIfValueData::Condition>();
}
