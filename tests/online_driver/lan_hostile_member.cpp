/*
 * Joins a LAN lobby as a real ENet member and then sends its host a seeded stream of malformed or
 * forbidden traffic. run_lan_hostile_member parses the address and drives a LanFlooder through
 * enter, tick and leave, in that order. Traffic takes two routes: store packets go over the
 * member's ENet connection, while garbage datagrams and announcements go out through a separate
 * UDP socket. The choices come from one generator, which the payload mix shares by reference. Each
 * phase also calls serve, because ENet makes no progress on connections unless it is serviced.
 */
#include "lan_hostile_member.h"

#include "hostile_payloads.h"
#include "store/lan/lan_wire.h"
#include "store/lan/lobby_beacon.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using hostile_payloads::Bytes;
using hostile_payloads::hostUser;
using namespace platform::lan;

constexpr int32_t silentConnections = 24;

class LanFlooder {
public:
    // _random is declared before _mix and so is built first; _mix draws from that same generator,
    // which keeps one seed behind both.
    LanFlooder(const ENetAddress& host, uint64_t user, uint64_t seed)
        : _host(host), _user(user), _random(seed), _mix(0, user, _random)
    {
        // Room for the silent connections plus the one that speaks, with two channels each: send
        // uses 0 for reliable packets and 1 for the others.
        _enet = enet_host_create(nullptr, silentConnections + 1, 2, 0, 0);
        _raw = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(_raw, SOL_SOCKET, SO_BROADCAST, &yes, sizeof(yes));
    }
    ~LanFlooder()
    {
        if (_enet) enet_host_destroy(_enet);
        if (_raw >= 0) ::close(_raw);
    }

    // Connects, says hello on one connection and waits to be let in.
    bool enter()
    {
        if (!_enet) return false;
        _member = enet_host_connect(_enet, &_host, 2, 0);
        for (int32_t i = 0; i < silentConnections; ++i) enet_host_connect(_enet, &_host, 2, 0);
        // Waits for up to 5000 rounds of about a millisecond, some five seconds. The hello itself
        // is sent by serve once the connection is up.
        for (int32_t t = 0; t < 5000 && !_in; ++t) {
            serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return _in;
    }

    void tick()
    {
        serve();
        // pick(11) gives 0 to 10, so some ticks send nothing.
        for (int32_t count = pick(11); count > 0; --count) send_one();
        // Puts the queued packets on the wire now instead of at the next tick's serve.
        enet_host_flush(_enet);
    }

    void leave()
    {
        if (_member) enet_peer_disconnect(_member, 0);
        // The disconnect is only queued above, so ENet is serviced for about 200 ms more to send
        // it and take the host's answer.
        for (int32_t t = 0; t < 200; ++t) {
            serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    int32_t pick(int32_t below) { return static_cast<int32_t>(_random() % static_cast<uint64_t>(below)); }

    void serve()
    {
        ENetEvent event;
        // A timeout of 0 returns at once, so this drains what is waiting and never holds up the
        // tick.
        while (enet_host_service(_enet, &event, 0) > 0) {
            // Only _member answers its connect event; the other connections pass through here
            // unanswered and so stay silent.
            if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == _member)
                send(write_hello({platform::gameAppId, 0, _user, "hostile"}), true);
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            // The first lobby packet from the host is the sign of being let in. The kind is read
            // before the packet is destroyed, as its data goes with it.
            if (event.peer == _member && packet_kind({event.packet->data, event.packet->dataLength}) == PacketKind::lobby) _in = true;
            enet_packet_destroy(event.packet);
        }
    }

    void send(const Bytes& bytes, bool reliable)
    {
        if (!_member) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        // ENet owns the packet once it is queued; on failure it still belongs to this function and
        // must be freed here.
        if (enet_peer_send(_member, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    }

    // The address must already be in network order but the port in host order. ENetAddress keeps
    // them that way, while broadcast addresses need htonl first.
    void put_raw(uint32_t networkOrderAddress, uint16_t port, const Bytes& bytes)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = networkOrderAddress;
        to.sin_port = htons(port);
        ::sendto(_raw, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    }

    // An announcement no listing takes, to every network: another game's,
    // one with absurd counts, a forged checksum, or cut.
    void announce_badly()
    {
        const int32_t kind = pick(4);
        // Another game's, or one with more members than its limit (both checked right).
        Bytes bytes = *write_announcement({platform::gameAppId + (kind == 0 ? 1 : 0), 99, kind == 1 ? 200 : 1, 2,
                                           {{"name", "not a lobby"}}});
        // XOR with a nonzero value always changes the chosen byte, so the announcement differs
        // from what its checksum was made for.
        if (kind == 2) bytes[static_cast<size_t>(pick(static_cast<int32_t>(bytes.size())))] ^= 0x21;  // forged
        // The new length is 0 to size - 1, so at least one byte is always lost.
        if (kind == 3) bytes.resize(static_cast<size_t>(pick(static_cast<int32_t>(bytes.size()))));   // cut
        for (const uint32_t broadcast : local_broadcast_addresses()) put_raw(htonl(broadcast), announcePort, bytes);
    }

    // Trims the payload to maxPayloadBytes; for shorter ones the min keeps first() within the
    // span.
    Bytes data_to(uint64_t peer, const Bytes& payload) { return *write_data(peer, 0, std::span(payload).first(std::min(payload.size(), maxPayloadBytes))); }

    void send_one()
    {
        // Drawn before the case is picked, even for cases that don't use it, so each call advances
        // the generator by an envelope first.
        const Bytes envelope = _mix.envelope_to_host();
        switch (pick(13)) {
        case 0: {                                                                   // a store packet cut short
            const Bytes whole = data_to(hostUser, envelope);
            // Keeps 0 to dataHeaderBytes - 1 bytes, so even the header is never complete. pick(2)
            // then chooses reliable or not.
            return send(Bytes(whole.begin(), whole.begin() + pick(static_cast<int32_t>(dataHeaderBytes))), pick(2));
        }
        case 1:                                                                     // only the host sends lobbies
            return send(write_lobby_state({77, _user, platform::LobbyTypeEnum::publicLobby, 4, {{_user, "x"}}, {}}), true);
        case 2: return send(write_hello({platform::gameAppId, 0, hostUser, "forged"}), true);  // the host's id
        case 3: return send(data_to(999, envelope), pick(2));                      // no such member
        // Larger than the host takes: sent unreliably, as a reliable one the host
        // never acknowledges would jam this member's own stream (its leaving
        // included) until the host times it out.
        case 4: return send(Bytes(70000 + static_cast<size_t>(pick(5000)), 4), false);
        case 5: {                                                                   // raw datagrams to the port
            Bytes garbage(static_cast<size_t>(pick(1400)));
            for (uint8_t& b : garbage) b = static_cast<uint8_t>(pick(256));
            return put_raw(_host.host, _host.port, garbage);
        }
        case 6: return announce_badly();
        // Takes 7 to 12, six of the thirteen draws, so whole data packets carrying an envelope are
        // the most frequent kind.
        default: return send(data_to(hostUser, envelope), pick(2));
        }
    }

    ENetAddress _host;
    uint64_t _user;
    std::mt19937_64 _random;
    hostile_payloads::Mix _mix;
    ENetHost* _enet = nullptr;
    ENetPeer* _member = nullptr;
    int _raw = -1;
    bool _in = false;
};

}  // namespace

int run_lan_hostile_member(const std::string& address, uint64_t user, int32_t ticks, uint64_t seed)
{
    const size_t colon = address.rfind(':');
    ENetAddress host{};
    // The checks run left to right: the colon must exist before substr uses it, and ENet must be
    // initialised before it parses the host part.
    if (colon == std::string::npos || enet_initialize() != 0 || enet_address_set_host_ip(&host, address.substr(0, colon).c_str()) != 0)
        return 2;
    host.port = static_cast<uint16_t>(std::stoi(address.substr(colon + 1)));
    LanFlooder flooder(host, user, seed);
    if (!flooder.enter()) {
        std::fprintf(stderr, "the host at %s did not let us in\n", address.c_str());
        return 4;
    }
    for (int32_t t = 0; t < ticks; ++t) {
        flooder.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    flooder.leave();
    return 0;
}
