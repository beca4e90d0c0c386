#pragma once
// The version text every join request and response carries; a host refuses a
// request of another version and a client a response of another one
// ("LOBBY_END_VERSION_MISMATCH"). It is a function defined alone in its own
// file (protocol_version.cpp) so that a test program can link its own
// definition in its place and play as another version of the game against
// this one; the lobby metadata's "version" is a constant of its own and
// stays the same, so such a program still lists this one's lobbies.
//
// Threads: any; the text never changes.

namespace online {

const char* protocol_version();

}  // namespace online
