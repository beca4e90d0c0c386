#pragma once
// The gameplay layer's part of start-up registration: the run-time records
// of the simulation (the game and level state, character states and
// behaviour-tree instances so far), family by family, in the registry and
// in the protobuf type model. The program's start-up calls both after the persistence and schema lists (program_serializer.h); tests
// of these records call them the same way. Start-up only, on the main
// thread; calling either again does nothing new.

void register_all_gameplay_record_types();
void register_all_gameplay_proto_types();
