#pragma once
// The online session's records in the registry and the protobuf type model:
// the packet envelope, the seven message kinds and their root. Called by the program's start-up
// after the lower layers' lists (program_serializer.h); calling again does
// nothing new. Start-up only, main thread.

void register_online_message_record_types();
void register_online_message_proto_types();
