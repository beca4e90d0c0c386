#include "store/loopback/packet_transport.h"

#include "core/utils_log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::loopback {

namespace {

// These values travel in byte 3 of the header. handle() checks them as a range from first to last,
// so they must stay consecutive.
enum Kind : uint8_t { unreliableData = 1, reliableData = 2, acknowledgement = 3 };

void put_u32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get_u32(const uint8_t* at)
{
    // Widened before shifting: a byte of 128 or more moved up 24 places would not fit a signed
    // int.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void write_header(uint8_t* at, Kind kind, uint32_t stream, uint32_t sequence, int32_t channel)
{
    at[0] = 'K';
    at[1] = 'X';
    at[2] = 1;
    at[3] = kind;
    put_u32(at + 4, stream);
    put_u32(at + 8, sequence);
    at[12] = static_cast<uint8_t>(channel);
}

sockaddr_in loopback_address(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

// A steady clock, so setting the system time cannot upset the timing of the drop lines.
std::function<int64_t()> dropLineClock = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
};

PacketTransport::PacketTransport(const FaultSettings& faults)
    : _faults(faults), _receiveBuffer(65536),
      _drops("online", utils::LogImportanceEnum::warning, "loopback store: datagrams dropped from port")
{
    _socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_socket < 0) return;
    // Port 0 lets the system pick a free one, which getsockname() then tells. After a failure
    // _socket is -1, and send() and poll() do nothing.
    sockaddr_in address = loopback_address(0);
    socklen_t length = sizeof(address);
    if (::bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_socket);
        _socket = -1;
        return;
    }
    _port = ntohs(address.sin_port);
}

PacketTransport::~PacketTransport()
{
    if (_socket >= 0) ::close(_socket);
}

PacketTransport::Peer& PacketTransport::peer_of(uint64_t user, uint16_t port)
{
    auto [found, added] = _peers.try_emplace(user);
    Peer& peer = found->second;
    // Odd, so never 0. A new number makes the other side expect sequence 0 again.
    if (added) peer.sendStream = static_cast<uint32_t>(std::random_device{}()) | 1u;
    peer.port = port;
    return peer;
}

void PacketTransport::put_on_wire(uint16_t port, std::span<const uint8_t> datagram)
{
    _faults.send(port, datagram, [this](uint16_t to, std::span<const uint8_t> bytes) {
        const sockaddr_in address = loopback_address(to);
        ::sendto(_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    });
}

bool PacketTransport::send(uint64_t user, uint16_t port, std::span<const uint8_t> bytes, P2PSendType type,
                           int32_t channel)
{
    if (_socket < 0 || bytes.size() > maxPacketBytes || channel < 0 || channel > 255) return false;
    Peer& peer = peer_of(user, port);
    std::vector<uint8_t> datagram(packetHeaderBytes + bytes.size());
    std::copy(bytes.begin(), bytes.end(), datagram.begin() + packetHeaderBytes);
    if (type == P2PSendType::unreliable) {
        write_header(datagram.data(), unreliableData, peer.sendStream, 0, channel);
        put_on_wire(port, datagram);
        return true;
    }
    // Checked before a number is taken: a refused send must not leave a gap that the receiver
    // would wait on.
    if (peer.unacknowledged.size() >= reliableWindow) return false;
    const uint32_t sequence = peer.nextSendSequence++;
    write_header(datagram.data(), reliableData, peer.sendStream, sequence, channel);
    put_on_wire(port, datagram);
    peer.unacknowledged.push_back({sequence, std::move(datagram), 0, 0});
    return true;
}

void PacketTransport::poll(TransportOwner& owner)
{
    if (_socket < 0) return;
    while (true) {
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t size = ::recvfrom(_socket, _receiveBuffer.data(), _receiveBuffer.size(), 0,
                                        reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0) break;  // nothing more pending (or an error the next poll sees again)
        if (from.sin_family != AF_INET || from.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) continue;
        handle(owner, ntohs(from.sin_port), std::span<const uint8_t>(_receiveBuffer.data(), static_cast<size_t>(size)));
    }
    // Comes after the drain, so an acknowledgement that just arrived stops its packet from being
    // sent again.
    resend_waiting(owner);
    _drops.flush(dropLineClock());
}

void PacketTransport::drop(uint16_t port, const char* why)
{
    const std::string name = std::to_string(port);
    if (_drops.take(port, name, why, dropLineClock()))
        utils::log_write_line("online", "loopback store: dropped a datagram from port " + name + ": " + why,
                              utils::LogImportanceEnum::warning);
}

void PacketTransport::handle(TransportOwner& owner, uint16_t port, std::span<const uint8_t> datagram)
{
    if (datagram.size() < packetHeaderBytes) return drop(port, "truncated");
    const uint8_t kind = datagram[3];
    if (datagram[0] != 'K' || datagram[1] != 'X' || datagram[2] != 1 || kind < unreliableData || kind > acknowledgement)
        return drop(port, "bad header");
    // Asked only after the cheap header checks, since the owner may read the lobby folder to
    // answer.
    const std::optional<uint64_t> user = owner.user_of_port(port);
    if (!user) return drop(port, "no member holds the port");
    const uint32_t stream = get_u32(datagram.data() + 4);
    const uint32_t sequence = get_u32(datagram.data() + 8);
    const int32_t channel = datagram[12];
    const auto payload = datagram.subspan(packetHeaderBytes);
    if (kind == acknowledgement) {
        if (!payload.empty()) return drop(port, "bad header");
        const auto found = _peers.find(*user);
        // An acknowledgement for another stream must not clear a packet that happens to have the
        // same number in this one.
        if (found == _peers.end() || stream != found->second.sendStream) return;
        auto& waiting = found->second.unacknowledged;
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            // Each acknowledgement names one packet: with 5, 6 and 7 waiting, one for 6 leaves 5
            // and 7.
            if (it->sequence != sequence) continue;
            waiting.erase(it);
            break;
        }
        return;
    }
    if (kind == unreliableData) {
        if (sequence != 0) return drop(port, "bad sequence number");
        owner.deliver(*user, payload, channel);
        return;
    }
    receive_reliable(owner, *user, peer_of(*user, port), stream, sequence, channel, payload);
}

void PacketTransport::receive_reliable(TransportOwner& owner, uint64_t user, Peer& peer, uint32_t stream,
                                       uint32_t sequence, int32_t channel, std::span<const uint8_t> payload)
{
    // If packet 0 of a new stream is lost and 1 comes first, 1 is dropped unacknowledged and the
    // sender repeats both.
    if (!peer.receiving || stream != peer.receiveStream) {
        // A new stream (the peer started afresh) must begin at 0.
        if (sequence != 0) return drop(peer.port, "bad sequence number");
        peer.receiving = true;
        peer.receiveStream = stream;
        peer.expectedSequence = 0;
        peer.early.clear();
        peer.earlyBytes = 0;
    }
    // The unsigned subtraction wraps for old numbers: 3 with 5 expected gives 4294967294, past the
    // window, but the second test lets it through to be acknowledged again.
    if (sequence - peer.expectedSequence >= reliableWindow && sequence >= peer.expectedSequence)
        return drop(peer.port, "bad sequence number");
    // Not acknowledged: the peer sends it again once the gap before it closed.
    if (sequence > peer.expectedSequence && !peer.early.contains(sequence) && peer.earlyBytes + payload.size() > maxEarlyBytes)
        return drop(peer.port, "too far ahead");
    // Copies of delivered packets are acknowledged too: if the first acknowledgement was lost, the
    // sender would otherwise repeat the packet until it gave up.
    uint8_t ack[packetHeaderBytes];
    write_header(ack, acknowledgement, stream, sequence, 0);
    put_on_wire(peer.port, ack);
    if (sequence < peer.expectedSequence) return;  // a copy of one delivered already
    if (sequence > peer.expectedSequence) {
        // A repeated early packet is not stored again, so its bytes are not counted twice.
        if (peer.early.try_emplace(sequence, Early{channel, std::vector<uint8_t>(payload.begin(), payload.end())}).second)
            peer.earlyBytes += payload.size();
        return;
    }
    owner.deliver(user, payload, channel);
    ++peer.expectedSequence;
    // With 4 expected and 5 and 6 held early, the arrival of 4 delivers 4, 5 and 6 and leaves 7
    // expected.
    for (auto next = peer.early.find(peer.expectedSequence); next != peer.early.end();
         next = peer.early.find(peer.expectedSequence)) {
        const Early early = std::move(next->second);
        peer.early.erase(next);
        peer.earlyBytes -= early.payload.size();
        owner.deliver(user, early.payload, early.channel);
        ++peer.expectedSequence;
    }
}

void PacketTransport::resend_waiting(TransportOwner& owner)
{
    for (auto& [user, peer] : _peers) {
        for (Outgoing& waiting : peer.unacknowledged) {
            if (++waiting.pollsWaiting < resendAfterPolls) continue;
            waiting.pollsWaiting = 0;
            // After maxResends repeats the peer fails as a whole and everything waiting for it is
            // dropped. The break is needed because the list being walked was just cleared.
            if (++waiting.resends > maxResends) {
                peer.unacknowledged.clear();
                owner.peer_failed(user);
                break;
            }
            put_on_wire(peer.port, waiting.datagram);
        }
    }
}

// Both directions go, unacknowledged packets included; the next reliable exchange with this user
// begins under a new stream number.
void PacketTransport::forget(uint64_t user) { _peers.erase(user); }

}  // namespace platform::loopback
