// libFuzzer target of the loopback store's datagram layer: each input is a
// run of datagrams, each after a byte whose low 7 bits give its length (127:
// the rest of the input) and whose top bit sends it from a port no member
// holds instead of a lobby member's. The transport is polled after each. Whatever the bytes, nothing
// escapes the poll, nothing is delivered from the stranger, and every
// delivered payload fits a datagram.

#include "fuzz_support.h"
#include "store/loopback/packet_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace platform::loopback;

constexpr uint64_t memberUser = 7;

class UdpSocket {
public:
    UdpSocket()
    {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = to(0);
        socklen_t length = sizeof(address);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~UdpSocket() { ::close(_fd); }
    uint16_t port() const { return _port; }
    void send(uint16_t port, std::span<const uint8_t> bytes) const
    {
        const sockaddr_in address = to(port);
        ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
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
    int _fd = -1;
    uint16_t _port = 0;
};

class Owner final : public TransportOwner {
public:
    explicit Owner(uint16_t memberPort) : _memberPort(memberPort) {}
    std::optional<uint64_t> user_of_port(uint16_t port) override
    {
        return port == _memberPort ? std::optional<uint64_t>(memberUser) : std::nullopt;
    }
    void deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) override
    {
        fuzz::check(sender == memberUser, "a datagram delivered for a machine that did not send it");
        fuzz::check(bytes.size() + packetHeaderBytes <= 65536 && channel >= 0 && channel <= 255, "a delivered payload out of bounds");
    }
    void peer_failed(uint64_t) override {}

private:
    uint16_t _memberPort;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static UdpSocket member, stranger;
    PacketTransport transport(FaultSettings{});
    Owner owner(member.port());
    // The transport also sends to the member (acknowledgements): a stream of
    // its own, so that acknowledgements name something it sent.
    const uint8_t hello[] = {1, 2, 3};
    transport.send(memberUser, member.port(), hello, platform::P2PSendType::reliable, 0);
    size_t at = 0;
    while (at < size) {
        const uint8_t head = data[at++];
        const size_t length = (head & 0x7F) == 0x7F ? size - at : std::min<size_t>(head & 0x7F, size - at);
        const std::span<const uint8_t> datagram(data + at, length);
        at += length;
        ((head & 0x80) ? stranger : member).send(transport.port(), datagram);
        try {
            transport.poll(owner);
        } catch (const std::exception& error) {
            fuzz::finding(std::string("the poll raised: ") + error.what());
        }
    }
    return 0;
}
