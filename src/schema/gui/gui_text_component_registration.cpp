/*
 * Makes the seven text-related GUI component kinds known to reflection and to the proto serializer
 * in two separate calls, whose type lists have to stay equal to the macro's.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_text_components.h"

// Listed by rising kind number, from 1 to 88; the kinds without fields, 78 and 88, are included.
KEX_DEFINE_TYPES(GuiSetTextToValueData, GuiSetTimerData, GuiShowDisplayableNameData, GuiSetPlayerNumberTextData,
                 GuiSetLockedTextData, GuiForceTextLanguageData, GuiMultiTextData)

void register_gui_text_component_record_types()
{
    reflection::register_types<GuiSetTextToValueData, GuiSetTimerData, GuiShowDisplayableNameData,
                               GuiSetPlayerNumberTextData, GuiSetLockedTextData, GuiForceTextLanguageData,
                               GuiMultiTextData>();
}

void register_gui_text_component_proto_types()
{
    register_proto_types<GuiSetTextToValueData, GuiSetTimerData, GuiShowDisplayableNameData, GuiSetPlayerNumberTextData,
                         GuiSetLockedTextData, GuiForceTextLanguageData, GuiMultiTextData>();
}
