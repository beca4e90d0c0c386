#pragma once
// Registration of the extras family (the extras content record, its artwork
// collections, biographies and credits styles, the credits' section styles);
// called once each, from register_schema_record_types() and
// register_schema_proto_types().

void register_extras_screen_record_types();
void register_extras_screen_proto_types();
