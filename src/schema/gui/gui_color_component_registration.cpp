/*
 * Puts the eight colour component kinds and the ColorState record through type definition, record
 * registration and proto registration. All three lists name the same nine types, so a new kind has
 * to be added to each.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_color_components.h"

// ColorState is listed beside its owner because GuiColorSwitchData holds an array of pointers to
// it as separate records.
KEX_DEFINE_TYPES(GuiSetColorData, GuiColorSwitchData, GuiColorSwitchData::ColorState, GuiChallengeStarColorData,
                 GuiSetColorIfSelectedData, GuiSetColorIfMenuEntryIsSelectedData, GuiSetColorToCharSelectionData,
                 GuiSetColorToControllerData, GuiSetColorToBestComboData)

void register_gui_color_component_record_types()
{
    reflection::register_types<GuiSetColorData, GuiColorSwitchData, GuiColorSwitchData::ColorState,
                               GuiChallengeStarColorData, GuiSetColorIfSelectedData,
                               GuiSetColorIfMenuEntryIsSelectedData, GuiSetColorToCharSelectionData,
                               GuiSetColorToControllerData, GuiSetColorToBestComboData>();
}

void register_gui_color_component_proto_types()
{
    // GuiSetColorToBestComboData has no fields but is still listed: its kind number, 91, is all
    // that identifies it in a component message.
    register_proto_types<GuiSetColorData, GuiColorSwitchData, GuiColorSwitchData::ColorState,
                         GuiChallengeStarColorData, GuiSetColorIfSelectedData, GuiSetColorIfMenuEntryIsSelectedData,
                         GuiSetColorToCharSelectionData, GuiSetColorToControllerData, GuiSetColorToBestComboData>();
}
