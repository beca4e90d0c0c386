#pragma once
// Registration of the feedback family's record types (feedback_data.h) with
// reflection and with the protobuf type model; called once each, from
// register_schema_record_types() and register_schema_proto_types().

void register_feedback_record_types();
void register_feedback_proto_types();
