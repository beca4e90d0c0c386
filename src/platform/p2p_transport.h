#pragma once
// Peer-to-peer transport: every packet is one serialised NetworkData_s
// envelope around one serialised online message, sent on channel 0 through
// the store client.
//
// send_data: nothing while the store is not connected; else wraps the
// payload (the destination as dataSender, the wall clock's second and
// millisecond) and hands the envelope's bytes to the store, counting them in
// ByteSentPerFrame when accepted; a refused packet is logged ("Failed to send
// p2p data to: {id}", category "Online") and dropped.
//
// on_p2p_data_received: the store's receive callback. The envelope is read
// from the first `size` bytes; one with a length of 0 or no payload is
// dropped silently, one that does not read is logged ("Received corrupted
// NetworkData_s with error: ...", category "online"). A queued envelope keeps
// the sender the transport reported: that, never anything inside the packet,
// says who sent it. A length that is not the payload's, and anything beyond
// maxQueuedEnvelopes waiting, is dropped with a log line. These lines are at
// most one a second per sender, the rest counted (received_drop_lines.h).
//
// read_data: the oldest queued envelope, or false and an empty one.
//
// Threads: the main thread (the store delivers inside the per-frame service).

#include "schema/network_data.h"
#include "schema/online_records.h"

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

enum class SendDataTypeEnum : int32_t { reliable = 0, unreliable = 1 };

// One received envelope and the machine the transport says sent it.
struct ReceivedNetworkData {
    NetworkData_s data{};
    MachineId_s transportSender{};
};

inline constexpr int32_t maxQueuedEnvelopes = 512;

// The local wall clock's second (0-59) and millisecond (0-999); replaceable.
struct WallClockStamp {
    int32_t seconds = 0;
    int32_t milliseconds = 0;
};
extern std::function<WallClockStamp()> wallClock;

void send_data(MachineId_s destination, const Array<uint8_t>& payload, int32_t length, SendDataTypeEnum type);
bool read_data(ReceivedNetworkData& received);
void on_p2p_data_received(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel);
int32_t ByteSentPerFrame();
// Start of a tick: the byte count starts again.
void reset_byte_sent_per_frame();
// Drops what is queued (a session reset).
void clear_received_data();

}  // namespace platform
