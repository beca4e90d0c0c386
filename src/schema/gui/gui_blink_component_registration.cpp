/*
 * Puts the seven blink and highlight component kinds, and the style struct that one of them nests,
 * through type definition, record registration and proto registration. The same eight types stand
 * in all three lists, so a type added to one belongs in the others too.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_blink_components.h"

// SelectionStyle_s is a record of its own, held by value three times in
// GuiHighlightIfSelectedData, so it needs its own entry.
KEX_DEFINE_TYPES(GuiBlinkData, GuiBlinkIfSelectedData, GuiHighlightIfSelectedData,
                 GuiHighlightIfSelectedData::SelectionStyle_s, GuiHighlightIfLeaderboardIdMatchData,
                 GuiHighlightOnValueChangeData, GuiHighlightOnValidationData, GuiBlinkIfValueData)

void register_gui_blink_component_record_types()
{
    reflection::register_types<GuiBlinkData, GuiBlinkIfSelectedData, GuiHighlightIfSelectedData,
                               GuiHighlightIfSelectedData::SelectionStyle_s, GuiHighlightIfLeaderboardIdMatchData,
                               GuiHighlightOnValueChangeData, GuiHighlightOnValidationData, GuiBlinkIfValueData>();
}

void register_gui_blink_component_proto_types()
{
    register_proto_types<GuiBlinkData, GuiBlinkIfSelectedData, GuiHighlightIfSelectedData,
                         GuiHighlightIfSelectedData::SelectionStyle_s, GuiHighlightIfLeaderboardIdMatchData,
                         GuiHighlightOnValueChangeData, GuiHighlightOnValidationData, GuiBlinkIfValueData>();
}
