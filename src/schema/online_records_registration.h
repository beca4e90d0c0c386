#pragma once
// Registration of the online session's records (machine ids, pairs, slots,
// the slot table, the public slot view, the per-frame input record) and the
// session enumerations; called once each, from register_schema_record_types()
// and register_schema_proto_types().

void register_online_record_types();
void register_online_proto_types();
