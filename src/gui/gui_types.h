#pragma once
// The GUI layer's records: the run-time trees' node and component instances.
// program::install_serializer_delegates() calls the record list right after
// the schema's record list and the proto list right after the schema's proto
// list, the place these types always had. Start-up only.

void register_gui_record_types();
void register_gui_proto_types();
