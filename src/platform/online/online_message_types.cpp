/*
 * Enters the packet envelope, the message root, its kinds and the join error code into the record
 * registry and the protobuf type model, with both registrations expanding one shared type list.
 */
#include "platform/online/online_message_types.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "platform/online/online_messages.h"
#include "schema/network_data.h"

// A type added here reaches the definitions and both registrations at once; one left out would be
// missing from all three.
#define KEX_ONLINE_MESSAGE_TYPES                                                                                       \
    NetworkData_s, online::NetworkMessage, online::HostToClientStartGameJoinSequenceMessage, online::ClientToHostGameJoinRequest,   \
        online::HostToClientGameJoinRequestResponse, online::HostToClientGameJoinRequestResponse::ErrorCode,        \
        online::NewAllPlayerSlotsMessage, online::NewMetaGameGlobalStateMessage, online::PlayerInputContextArrayMessage, \
        online::PlayerUserDataMessage

KEX_DEFINE_TYPES(KEX_ONLINE_MESSAGE_TYPES)

void register_online_message_record_types()
{
    reflection::register_types<KEX_ONLINE_MESSAGE_TYPES>();
}

void register_online_message_proto_types()
{
    register_proto_types<KEX_ONLINE_MESSAGE_TYPES>();
}
