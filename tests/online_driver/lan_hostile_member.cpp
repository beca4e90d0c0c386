#include "lan_hostile_member.h"

#include "hostile_payloads.h"
#include "store/lan/lan_wire.h"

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
    LanFlooder(const ENetAddress& host, uint64_t user, uint64_t seed)
        : _host(host), _user(user), _random(seed), _mix(0, user, _random)
    {
        _enet = enet_host_create(nullptr, silentConnections + 1, 2, 0, 0);
        _raw = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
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
        for (int32_t t = 0; t < 5000 && !_in; ++t) {
            serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return _in;
    }

    void tick()
    {
        serve();
        for (int32_t count = pick(11); count > 0; --count) send_one();
        enet_host_flush(_enet);
    }

    void leave()
    {
        if (_member) enet_peer_disconnect(_member, 0);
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
        while (enet_host_service(_enet, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == _member)
                send(write_hello({platform::gameAppId, 0, _user, "hostile"}), true);
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            if (event.peer == _member && packet_kind({event.packet->data, event.packet->dataLength}) == PacketKind::lobby) _in = true;
            enet_packet_destroy(event.packet);
        }
    }

    void send(const Bytes& bytes, bool reliable)
    {
        if (!_member) return;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (enet_peer_send(_member, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    }

    Bytes data_to(uint64_t peer, const Bytes& payload) { return *write_data(peer, 0, std::span(payload).first(std::min(payload.size(), maxPayloadBytes))); }

    void send_one()
    {
        const Bytes envelope = _mix.envelope_to_host();
        switch (pick(12)) {
        case 0: {                                                                   // a store packet cut short
            const Bytes whole = data_to(hostUser, envelope);
            return send(Bytes(whole.begin(), whole.begin() + pick(static_cast<int32_t>(dataHeaderBytes))), pick(2));
        }
        case 1:                                                                     // only the host sends lobbies
            return send(write_lobby_state({77, _user, platform::LobbyTypeEnum::publicLobby, 4, {{_user, "x"}}, {}}), true);
        case 2: return send(write_hello({platform::gameAppId, 0, hostUser, "forged"}), true);  // the host's id
        case 3: return send(data_to(999, envelope), pick(2));                      // no such member
        case 4: return send(Bytes(70000 + static_cast<size_t>(pick(5000)), 4), true);  // larger than taken
        case 5: {                                                                   // raw datagrams to the port
            Bytes garbage(static_cast<size_t>(pick(1400)));
            for (uint8_t& b : garbage) b = static_cast<uint8_t>(pick(256));
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = _host.host;
            to.sin_port = htons(_host.port);
            ::sendto(_raw, garbage.data(), garbage.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
            return;
        }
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
