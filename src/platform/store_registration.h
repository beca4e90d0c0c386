#pragma once
// Registration of the store's persisted record (LobbyId_s); called once
// each, from register_all_record_types() and register_all_proto_types().

void register_store_record_types();
void register_store_proto_types();
