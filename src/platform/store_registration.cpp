/*
 * Gives LobbyId_s its type definition and registers it twice, once for reflection and once for the
 * proto types.
 */
#include "platform/store_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "platform/lobby_id.h"

KEX_DEFINE_TYPES(LobbyId_s)

void register_store_record_types() { reflection::register_types<LobbyId_s>(); }

void register_store_proto_types() { register_proto_types<LobbyId_s>(); }
