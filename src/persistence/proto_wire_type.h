#pragma once
// The protobuf wire types a field header carries, and the limits on field
// numbers, shared by ProtoWriter and ProtoReader. Records write only Varint,
// LengthDelimited and Fixed32; the reader also skips the other three.
// Plain constants: free to use on any thread.

#include <cstdint>

enum class WireType : uint8_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

namespace proto_wire {

// A header is (field number << 3) | wire type in 32 bits.
inline constexpr int32_t MinFieldNumber = 1;
inline constexpr int32_t MaxFieldNumber = (1 << 29) - 1;

}
