#pragma once
// The local network side of lobby announcements. AnnouncementEar listens on
// announcePort (shared with other copies of the game on the machine) and
// hands each announcement that reads to its caller with the address it came
// from; datagrams that do not read are dropped and counted per source
// address (utils::DropTally). A poll reads at most maxDatagramsPerPoll, so a
// flood cannot hold the frame.
//
// local_broadcast_addresses(): the broadcast address of every IPv4 network
// interface that is up and not loopback, where a host sends its announcement.
//
// Non-blocking; the main thread.

#include "core/drop_tally.h"
#include "store/lan/lan_wire.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::lan {

inline constexpr int32_t maxDatagramsPerPoll = 256;

// An IPv4 address and port in host byte order.
struct Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

std::string to_text(const Endpoint& endpoint);

class AnnouncementEar {
public:
    AnnouncementEar();
    ~AnnouncementEar();
    AnnouncementEar(const AnnouncementEar&) = delete;
    AnnouncementEar& operator=(const AnnouncementEar&) = delete;

    bool is_open() const { return _socket >= 0; }
    void poll(int64_t nowMs, const std::function<void(const Endpoint&, const Announcement&)>& heard);

private:
    int _socket = -1;
    std::vector<uint8_t> _buffer;
    utils::DropTally _drops;
};

std::vector<uint32_t> local_broadcast_addresses();

}  // namespace platform::lan
