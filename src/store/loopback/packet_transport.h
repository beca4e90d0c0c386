#pragma once
// The loopback store's peer-to-peer packets: one UDP socket per client on
// 127.0.0.1. A datagram is a 13-byte header ("KX", version 1, kind, the
// sender's stream id and sequence number, channel) and the payload.
// Unreliable packets are sent once. Reliable ones are numbered per peer,
// acknowledged one by one, resent every few polls until acknowledged, and
// delivered once and in order; a peer that acknowledges nothing for
// maxResends resends has failed. The fault injector sits under both kinds.
//
// Who sent a datagram comes from its source port, mapped through the
// lobby's members by the owner; datagrams from other ports, cut ones and
// ones with a bad header or sequence number are dropped, counted per source
// port and reason and logged at most once a second per port (utils::DropTally,
// paced by dropLineClock).
//
// poll() with nothing pending makes one non-blocking receive and allocates
// nothing. One thread.

#include "core/drop_tally.h"
#include "store/loopback/fault_injector.h"
#include "store/store_client.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace platform::loopback {

inline constexpr size_t packetHeaderBytes = 13;
// Larger payloads are refused (no fragmentation).
inline constexpr size_t maxPacketBytes = 60000;
inline constexpr int32_t resendAfterPolls = 3;
inline constexpr int32_t maxResends = 400;
// Reliable packets a peer may have unacknowledged, and received ahead of the
// next expected one (which bounds what a peer can make us hold).
inline constexpr uint32_t reliableWindow = 1024;
// Payload bytes a peer may have held ahead of the next expected packet; one
// beyond it is dropped unacknowledged (its sender sends it again). Without
// it a peer skipping one number could make us hold a window of full-size
// packets (some 60 MB).
inline constexpr size_t maxEarlyBytes = 256 * 1024;

// Milliseconds of a monotonic clock (the steady clock); tests replace it.
extern std::function<int64_t()> dropLineClock;

class TransportOwner {
public:
    virtual ~TransportOwner() = default;
    // The member holding the port, or nothing.
    virtual std::optional<uint64_t> user_of_port(uint16_t port) = 0;
    virtual void deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) = 0;
    virtual void peer_failed(uint64_t user) = 0;
};

class PacketTransport {
public:
    explicit PacketTransport(const FaultSettings& faults);
    ~PacketTransport();
    PacketTransport(const PacketTransport&) = delete;
    PacketTransport& operator=(const PacketTransport&) = delete;

    bool is_open() const { return _socket >= 0; }
    uint16_t port() const { return _port; }

    // false when refused (too large, closed socket, full window).
    bool send(uint64_t user, uint16_t port, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel);
    // Receives everything pending, then resends what waits for an
    // acknowledgement.
    void poll(TransportOwner& owner);
    // Forgets a peer (it left): nothing more is resent to it.
    void forget(uint64_t user);

private:
    struct Outgoing {
        uint32_t sequence = 0;
        std::vector<uint8_t> datagram;
        int32_t pollsWaiting = 0;
        int32_t resends = 0;
    };
    struct Early {
        int32_t channel = 0;
        std::vector<uint8_t> payload;
    };
    struct Peer {
        uint16_t port = 0;
        uint32_t sendStream = 0;
        uint32_t nextSendSequence = 0;
        std::deque<Outgoing> unacknowledged;
        bool receiving = false;
        uint32_t receiveStream = 0;
        uint32_t expectedSequence = 0;
        std::map<uint32_t, Early> early;
        size_t earlyBytes = 0;
    };

    void put_on_wire(uint16_t port, std::span<const uint8_t> datagram);
    void handle(TransportOwner& owner, uint16_t port, std::span<const uint8_t> datagram);
    void drop(uint16_t port, const char* why);
    void receive_reliable(TransportOwner& owner, uint64_t user, Peer& peer, uint32_t stream, uint32_t sequence,
                          int32_t channel, std::span<const uint8_t> payload);
    void resend_waiting(TransportOwner& owner);
    Peer& peer_of(uint64_t user, uint16_t port);

    int _socket = -1;
    uint16_t _port = 0;
    FaultInjector _faults;
    std::map<uint64_t, Peer> _peers;
    std::vector<uint8_t> _receiveBuffer;
    utils::DropTally _drops;
};

}  // namespace platform::loopback
