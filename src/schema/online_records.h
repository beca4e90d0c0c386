#pragma once
// Records of the online session that a game dump holds: the machine id, the
// session's role and the public view of a player slot. MachineId_s carries
// its one member; PlayerSlot's members come with the online session, and
// until then it writes an empty message and reading one skips its fields.

#include "persistence/record.h"

#include <cstdint>

// A machine (a store user); 0 means none.
struct MachineId_s {
    uint64_t machineId = 0;
};
KEX_STRUCT(MachineId_s,
    KEX_FIELD(1, machineId))

namespace online {

enum class GlobalModeEnum : int32_t { offline = 0, host = 1, client = 2 };

class PlayerSlot {};

}  // namespace online

KEX_ENUM(online::GlobalModeEnum, offline, host, client)
KEX_CLASS(online::PlayerSlot)
