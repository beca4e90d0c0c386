#pragma once
// The font records: register_font_record_types() is called from
// register_schema_record_types() (schema/schema_types.h),
// register_font_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only; calling either again changes nothing.

void register_font_record_types();
void register_font_proto_types();
