#pragma once
// Registration of the program's own records (the game dump and the lobby
// state it records) in the registry and the protobuf type model; called by
// program::install_serializer_delegates() after every lower layer's lists.

namespace program {

void register_program_record_types();
void register_program_proto_types();

}  // namespace program
