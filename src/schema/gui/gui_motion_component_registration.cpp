/*
 * Defines the motion and score pop-up component kinds and passes the same list to the record and
 * message registries. Their base, GuiComponentData, is registered apart from them.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_motion_components.h"

// waitEventEnum has its own entry beside GuiSetTweenCursorData, whose `delayOn` field has that
// type.
KEX_DEFINE_TYPES(GuiSetTweenCursorData, GuiSetTweenCursorData::waitEventEnum, GuiSetBlockFallData, GuiSpinnerData,
                 GuiWiggleData, GuiPlayToKeyData, GuiAddedScoreData)

void register_gui_motion_component_record_types()
{
    reflection::register_types<GuiSetTweenCursorData, GuiSetTweenCursorData::waitEventEnum, GuiSetBlockFallData,
                               GuiSpinnerData, GuiWiggleData, GuiPlayToKeyData, GuiAddedScoreData>();
}

void register_gui_motion_component_proto_types()
{
    register_proto_types<GuiSetTweenCursorData, GuiSetTweenCursorData::waitEventEnum, GuiSetBlockFallData,
                         GuiSpinnerData, GuiWiggleData, GuiPlayToKeyData, GuiAddedScoreData>();
}
