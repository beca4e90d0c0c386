/*
 * Wraps outgoing payloads in an envelope for the store client and queues incoming envelopes until
 * they are read. on_p2p_data_received checks each packet before it reaches the queue, and
 * read_data hands them out oldest first. Sending has no queue here: it goes straight to the store
 * client and adds to the tick's byte count on success. The queue and the count have no lock, so
 * the calls must stay on one thread.
 */
#include "platform/p2p_transport.h"

#include "core/utils_log.h"
#include "persistence/serialization_entry_points.h"
#include "platform/received_drop_lines.h"
#include "platform/store_services.h"

#include <chrono>
#include <deque>
#include <string>

namespace platform {

namespace {

std::deque<ReceivedNetworkData> receivedNetworkDataArray;
int32_t byteSentPerFrame = 0;

WallClockStamp system_wall_clock()
{
    // For example, 61,234 ms since the epoch gives second 1 and millisecond 234.
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The local time's second and millisecond are those of UTC: time zones
    // move whole minutes.
    return {static_cast<int32_t>((ms / 1000) % 60), static_cast<int32_t>(ms % 1000)};
}

}  // namespace

std::function<WallClockStamp()> wallClock = system_wall_clock;

// The length travels beside the payload and is not checked here. The receiving side drops an
// envelope whose length is 0 or differs from the payload's, so callers must pass the payload's own
// length.
void send_data(MachineId_s destination, const Array<uint8_t>& payload, int32_t length, SendDataTypeEnum type)
{
    StoreClient* client = store_client();
    if (!online_service_is_connected() || !client) return;
    const WallClockStamp stamp = wallClock();
    const NetworkData_s envelope{destination, payload, length, stamp.seconds, stamp.milliseconds};
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(envelope));
    const P2PSendType storeType = type == SendDataTypeEnum::reliable ? P2PSendType::reliable : P2PSendType::unreliable;
    if (client->send_packet(destination.machineId, std::span<const uint8_t>(bytes.data(), static_cast<size_t>(bytes.Length())),
                            storeType, 0)) {
        // Counts the serialised envelope, which is what the store was given, not the bare payload.
        byteSentPerFrame += bytes.Length();
    } else {
        utils::log_write_line("Online", "Failed to send p2p data to: " + std::to_string(destination.machineId),
                              utils::LogImportanceEnum::error);
    }
}

bool read_data(ReceivedNetworkData& received)
{
    if (receivedNetworkDataArray.empty()) {
        // Clears the caller's record, so a reused one does not keep the previous packet.
        received = {};
        return false;
    }
    received = std::move(receivedNetworkDataArray.front());
    receivedNetworkDataArray.pop_front();
    return true;
}

void on_p2p_data_received(uint64_t sender, std::span<const uint8_t> bytes, int32_t /*channel*/)
{
    NetworkData_s envelope{};
    // An unreadable packet shows up as an exception; catching it here costs that one packet and
    // lets the rest of the tick go on.
    try {
        Array<uint8_t> copy(static_cast<int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), copy.data());
        envelope = unbox<NetworkData_s>(reflection::bin_deserialize(copy, type_of<NetworkData_s>()));
    } catch (const std::exception& error) {
        if (take_drop_line(sender, "envelope unreadable"))
            utils::log_write_line("online", std::string("Received corrupted NetworkData_s with error: ") + error.what(),
                                  utils::LogImportanceEnum::error);
        return;
    }
    // Tested before the comparison below, which calls Length() on the payload.
    if (envelope.sentDataLength == 0 || envelope.sentData.is_null()) return;
    if (envelope.sentDataLength != envelope.sentData.Length()) {
        if (take_drop_line(sender, "length not the payload's"))
            utils::log_write_line("online", "Received corrupted NetworkData_s with error: the length " +
                                            std::to_string(envelope.sentDataLength) + " is not the payload's " +
                                            std::to_string(envelope.sentData.Length()) + " from " + std::to_string(sender),
                              utils::LogImportanceEnum::error);
        return;
    }
    // A full queue refuses the newest packet and keeps the older ones: with 512 waiting, the 513th
    // is dropped.
    if (static_cast<int32_t>(receivedNetworkDataArray.size()) >= maxQueuedEnvelopes) {
        if (take_drop_line(sender, "receive queue full"))
            utils::log_write_line("online", "Receive queue full, dropped a packet from " + std::to_string(sender),
                              utils::LogImportanceEnum::error);
        return;
    }
    receivedNetworkDataArray.push_back({std::move(envelope), MachineId_s{sender}});
}

int32_t ByteSentPerFrame()
{
    return byteSentPerFrame;
}

void reset_byte_sent_per_frame()
{
    byteSentPerFrame = 0;
}

void clear_received_data()
{
    receivedNetworkDataArray.clear();
}

}  // namespace platform
