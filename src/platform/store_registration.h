#pragma once
// Registration of the store's persisted record (LobbyId_s); called once
// each, from program::install_serializer_delegates.

void register_store_record_types();
void register_store_proto_types();
