/*
 * Joins a loopback lobby over a bare UDP socket and floods its host with a seeded mix of
 * well-formed and spoilt datagrams. run_hostile_member builds a Flooder, whose constructor binds
 * the socket, then has it enter the lobby and tick once per round. enter has to succeed before the
 * first tick, because it finds the host port that put sends to. Message contents come from
 * hostile_payloads::Mix; the Flooder adds the transport header and does its own damage at datagram
 * level.
 */
#include "hostile_member.h"

#include "hostile_payloads.h"

#include "store/loopback/lobby_folders.h"
#include "store/loopback/packet_transport.h"
#include "store/loopback/runtime_folder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using hostile_payloads::Bytes;
using hostile_payloads::hostUser;

// Owns the socket from constructor to destructor. _random is declared before _mix, so it is
// already seeded when _mix is built from it.
class Flooder {
public:
    Flooder(uint64_t lobby, uint64_t user, uint64_t seed) : _lobby(lobby), _user(user), _random(seed), _mix(lobby, user, _random)
    {
        // Non-blocking, so that the read loop in tick ends when the queue is empty instead of
        // waiting.
        _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Port 0 lets the system choose a free port; getsockname reads it back for the lobby
        // entry.
        sockaddr_in address = to(0);
        socklen_t length = sizeof(address);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~Flooder() { ::close(_socket); }

    bool enter(const std::string& runtimeFolder, platform::loopback::HeldMemberEntry& entry, uint16_t& hostPort)
    {
        platform::loopback::LobbyFolders lobbies(runtimeFolder);
        if (lobbies.join(_lobby, _port, _user, entry) != platform::loopback::JoinResult::joined) return false;
        // hostPort keeps the caller's 0 when no live member is hostUser, and enter then returns
        // false.
        for (const auto& member : lobbies.live_members(_lobby))
            if (member.user == hostUser) hostPort = member.port;
        _hostPort = hostPort;
        return hostPort != 0;
    }

    void tick()
    {
        char sink[65536];
        while (::recv(_socket, sink, sizeof(sink), 0) > 0) {}  // read and never acknowledge
        const int32_t count = pick(11);
        for (int32_t i = 0; i < count; ++i) send_one();
    }

private:
    static sockaddr_in to(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int32_t pick(int32_t below) { return static_cast<int32_t>(_random() % static_cast<uint64_t>(below)); }

    // Every datagram is remembered for replay, replays included, up to the last 64. The argument
    // may be an element of _sent itself, so it must not be read after the push_back, which can
    // move the elements.
    void put(const Bytes& datagram)
    {
        const sockaddr_in address = to(_hostPort);
        ::sendto(_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        _sent.push_back(datagram);
        if (_sent.size() > 64) _sent.erase(_sent.begin());
    }

    // 13 bytes: two letters, a 1, the kind, stream and sequence in little-endian order, and a
    // closing 0. Stream 77 is written 4D 00 00 00.
    static Bytes header(uint8_t kind, uint32_t stream, uint32_t sequence)
    {
        Bytes bytes{'K', 'X', 1, kind};
        for (const uint32_t value : {stream, sequence})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        bytes.push_back(0);
        return bytes;
    }

    // A packet as the transport carries it, unreliable or next on the
    // reliable stream.
    Bytes datagram_of(const Bytes& payload)
    {
        Bytes bytes = pick(2) ? header(1, 77, 0) : header(2, 77, _nextSequence++);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    }

    void send_one()
    {
        switch (pick(13)) {
        // 0 to 12 bytes, so even the longest is one short of a header.
        case 0: return put(Bytes(static_cast<size_t>(pick(13)), 'K'));            // cut
        case 1: {                                                                   // bad header
            Bytes bytes = datagram_of(_mix.envelope_to_host());
            // Flips bits in one of the first four bytes; XOR with a non-zero value changes it for
            // certain, as 'K' 0x4B becomes 0x11. If the datagram was a reliable one, its sequence
            // number is used up all the same.
            bytes[pick(4)] ^= 0x5A;
            return put(bytes);
        }
        case 2: {                                                                   // bad sequence numbers
            // A bare header: sequence 3 where datagram_of writes 0, or a stream from 1000 to 1999
            // that begins at 9.
            Bytes bytes = pick(2) ? header(1, 77, 3) : header(2, 1000 + static_cast<uint32_t>(pick(1000)), 9);
            return put(bytes);
        }
        case 3:                                                                     // replayed
            // With nothing sent yet, this falls through to an ordinary envelope below.
            if (!_sent.empty()) return put(_sent[static_cast<size_t>(pick(static_cast<int32_t>(_sent.size())))]);
            break;
        // At most 64999 bytes and a 13-byte header, 65012 in all, which still fits the 65507 a UDP
        // datagram can carry over IPv4.
        case 4: return put(datagram_of(Bytes(static_cast<size_t>(60000 + pick(5000)), 0x0A)));  // oversized
        default: break;
        }
        put(datagram_of(_mix.envelope_to_host()));
    }

    uint64_t _lobby;
    uint64_t _user;
    std::mt19937_64 _random;
    int _socket = -1;
    uint16_t _port = 0;
    uint16_t _hostPort = 0;
    uint32_t _nextSequence = 0;
    std::vector<Bytes> _sent;
    hostile_payloads::Mix _mix;
};

}  // namespace

int run_hostile_member(uint64_t lobby, uint64_t user, int32_t ticks, uint64_t seed)
{
    std::string error;
    const auto runtime = platform::loopback::open_runtime_folder(error);
    if (!runtime) {
        std::fprintf(stderr, "no runtime folder: %s\n", error.c_str());
        return 4;
    }
    Flooder flooder(lobby, user, seed);
    // Lives until the function returns, and is destroyed before the flooder closes the socket it
    // was joined with.
    platform::loopback::HeldMemberEntry entry;
    uint16_t hostPort = 0;
    if (!flooder.enter(*runtime, entry, hostPort)) {
        std::fprintf(stderr, "could not enter lobby %llu\n", static_cast<unsigned long long>(lobby));
        return 4;
    }
    for (int32_t t = 0; t < ticks; ++t) {
        flooder.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
