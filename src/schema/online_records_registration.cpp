/*
 * Registers the online session records, their enumerations and the per-frame player inputs with
 * the reflection and proto layers, using one shared type list.
 */
#include "schema/online_records_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/online_records.h"
#include "schema/player_frame_inputs.h"

// PlayerFrameInputs_s comes from its own header and another namespace, but is registered with this
// family.
#define KEX_ONLINE_RECORD_TYPES                                                                                      \
    MachineId_s, online::GlobalModeEnum, online::PlayerSlotTypeEnum, online::GameplayStatusEnum,                     \
        online::MachineControllerPair, online::InternalPlayerSlot, online::InternalAllPlayerSlots,                  \
        online::PlayerSlot, com_to_meta_game::PlayerFrameInputs_s

KEX_DEFINE_TYPES(KEX_ONLINE_RECORD_TYPES)

void register_online_record_types()
{
    reflection::register_types<KEX_ONLINE_RECORD_TYPES>();
}

void register_online_proto_types()
{
    register_proto_types<KEX_ONLINE_RECORD_TYPES>();
}
