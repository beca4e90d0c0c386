#pragma once
// Registration of the run-time character family (the character, its
// controllers with their nested records, and the uid reference to a
// character) in the registry and the protobuf type model; called once each
// from the gameplay layer's start-up lists.

void register_character_runtime_record_types();
void register_character_runtime_proto_types();
