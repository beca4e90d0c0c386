#pragma once
// The render layer's part of start-up registration: its run-time records
// (the animated sprite so far), family by family, in the registry and in the
// protobuf type model. The program's start-up calls both before the gameplay
// lists (program_serializer.h), so a gameplay record may derive from one of
// them. Start-up only, on the main thread; calling either again does
// nothing new.

void register_all_render_record_types();
void register_all_render_proto_types();
