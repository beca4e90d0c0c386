#include "schema/feedback_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/feedback_data.h"

KEX_DEFINE_TYPES(ControllerRumbleData, ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum)

void register_feedback_record_types()
{
    reflection::register_types<ControllerRumbleData, ControllerRumbleData::Rumble,
                               ControllerRumbleData::Rumble::ShapeEnum>();
}

void register_feedback_proto_types()
{
    register_proto_types<ControllerRumbleData, ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum>();
}
