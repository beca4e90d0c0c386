#pragma once
// NetworkData_s: the envelope of one peer-to-peer packet. Its payload is
// one serialised online message (platform/online/online_messages.h); the
// transport (platform/p2p_transport.h) builds, sends and queues it.
//
// dataSender is the machine the packet was sent TO (the sending call's
// argument); no receiver reads it: who sent a packet is what the store's
// transport says. The two time stamps are the sender's wall clock (second
// 0-59, millisecond 0-999) when sending.
//
// Threads: a plain value; any.

#include "core/array.h"
#include "core/record.h"
#include "schema/online_records.h"

#include <cstdint>

struct NetworkData_s {
    MachineId_s dataSender;
    Array<uint8_t> sentData;
    int32_t sentDataLength;
    int32_t secondsTimestamp;
    int32_t millisecondsTimestamp;

    bool is_valid() const { return sentDataLength != 0; }
};
KEX_STRUCT(NetworkData_s,
    KEX_FIELD(1, dataSender),
    KEX_FIELD(2, sentData),
    KEX_FIELD(3, sentDataLength),
    KEX_FIELD(4, secondsTimestamp),
    KEX_FIELD(5, millisecondsTimestamp),
    KEX_PROTO_ROOT)
