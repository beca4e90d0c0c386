#pragma once
// A hostile member of a LAN store lobby, for the online driver: from one
// address it opens many ENet connections to the lobby's host at `address`
// ("HOST:PORT") that never say hello, and on one more it says hello as user
// `user` and then, for `ticks` ticks of about a millisecond, sends a seeded
// mix of up to 10 packets a tick: the hostile envelopes of
// hostile_payloads.h, packets of the store cut short, of kinds only the host
// may send, hellos forging the host's id, data naming no member, and
// packets larger than the store takes; raw datagrams to the host's port;
// and lobby announcements no listing takes (another game's, absurd counts,
// forged checksums, cut) to every network it is on. It ends by leaving. Returns the process's exit code (0, or 4 when
// the host never let it in).

#include <cstdint>
#include <string>

int run_lan_hostile_member(const std::string& address, uint64_t user, int32_t ticks, uint64_t seed);
