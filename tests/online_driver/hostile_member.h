#pragma once
// A hostile lobby member, for the online driver: it enters a lobby of the
// loopback store as user `user` through its own UDP socket (an entry of its
// own in the lobby folder, as the store would write it) and, for `ticks`
// ticks of about a millisecond, sends the lobby's owner a seeded mix of up
// to 10 datagrams a tick: cut, bad headers, bad sequence numbers, replayed
// and oversized datagrams, envelopes that do not read or lie about their
// length, and messages of every kind with values out of range, naming
// another sender, or only the host may send. It acknowledges nothing.
// Returns the process's exit code (0, or 4 when it could not enter).

#include <cstdint>

int run_hostile_member(uint64_t lobby, uint64_t user, int32_t ticks, uint64_t seed);
