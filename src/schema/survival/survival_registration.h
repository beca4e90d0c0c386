#pragma once
// The survival family's part of the two registration lists: the survival
// configuration and its records, the events of waves (data and run-time
// kinds), the survival enemy id and the run-time campaign records. register_survival_record_types() is called from
// register_schema_record_types() (schema/schema_types.h),
// register_survival_proto_types() from register_schema_proto_types()
// (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_survival_record_types();
void register_survival_proto_types();
