/*
 * Receives lobby announcements over UDP and finds the addresses to broadcast them to. The
 * constructor binds one non-blocking socket to announcePort on all interfaces; poll drains it,
 * hands announcements that carry gameAppId to the callback and tallies the others by sender. If
 * the socket cannot be opened or bound it stays -1, and poll then only flushes the tally.
 * Addresses are held in host byte order and converted at the socket calls.
 */
#include "store/lan/lobby_beacon.h"

#include "core/utils_log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::lan {

std::string to_text(const Endpoint& endpoint)
{
    const uint32_t a = endpoint.address;
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) + "." +
           std::to_string(a & 255) + ":" + std::to_string(endpoint.port);
}

// The buffer is one byte larger than the largest announcement, so an oversized datagram arrives as
// 1401 bytes instead of being cut to a length that is allowed.
AnnouncementEar::AnnouncementEar()
    : _buffer(maxAnnouncementBytes + 1), _drops("online", utils::LogImportanceEnum::warning, "LAN store: dropped again")
{
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_socket < 0) return;
    // Both options must be set before bind to have an effect on sharing the port.
    const int yes = 1;
    ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    ::setsockopt(_socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(announcePort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        utils::log_write_line("online", "LAN store: cannot listen for lobbies on port " + std::to_string(announcePort),
                              utils::LogImportanceEnum::error);
        ::close(_socket);
        _socket = -1;
    }
}

AnnouncementEar::~AnnouncementEar()
{
    if (_socket >= 0) ::close(_socket);
}

void AnnouncementEar::poll(int64_t nowMs, const std::function<void(const Endpoint&, const Announcement&)>& heard)
{
    for (int32_t i = 0; i < maxDatagramsPerPoll && _socket >= 0; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t got = ::recvfrom(_socket, _buffer.data(), _buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Negative when nothing is queued; an empty datagram gives 0 and goes on to the reader.
        if (got < 0) break;
        const Endpoint source{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        const auto announcement = read_announcement(std::span<const uint8_t>(_buffer.data(), static_cast<size_t>(got)));
        if (announcement && announcement->appId == gameAppId) {
            heard(source, *announcement);
            continue;
        }
        // The address sits above the 16 port bits, so two ports at one address are tallied apart.
        const uint64_t sender = (uint64_t{source.address} << 16) | source.port;
        if (_drops.take(sender, to_text(source), announcement ? "another game" : "unreadable announcement", nowMs))
            utils::log_write_line("online", "LAN store: dropped a lobby announcement from " + to_text(source),
                                  utils::LogImportanceEnum::warning);
    }
    _drops.flush(nowMs);
}

std::vector<uint32_t> local_broadcast_addresses()
{
    std::vector<uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, and ifa_broadaddr is meaningful
        // only when IFF_BROADCAST is set.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK) ||
            !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
            continue;
        addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr));
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace platform::lan
