#pragma once
// The records of the online session that travel between machines, in replays
// and in game dumps: machine ids, the machine-and-controller pair, the four
// internal player slots with their table, the public view of a slot, and the
// session enumerations. The session's operations on them live in
// platform/online_session.h.
//
// A table received from a peer is checked (online::check_received_slots)
// before it replaces the live one. Main thread only.

#include "core/array.h"
#include "core/string.h"
#include "core/record.h"
#include "schema/player_user_data.h"

#include <cstdint>
#include <memory>
#include <string>

// A machine (a store user); 0 means none.
struct MachineId_s {
    uint64_t machineId = 0;

    bool is_not_null() const { return machineId != 0; }
    int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(machineId) ^ static_cast<uint32_t>(machineId >> 32)); }
    // "steamGamerId: " and the number.
    std::string ToString() const;
    friend bool operator==(const MachineId_s&, const MachineId_s&) = default;
};

namespace online {

inline constexpr int32_t maxPlayerCount = 4;
inline constexpr int32_t noController = -1;
inline constexpr int32_t keyboardController = 4;

enum class GlobalModeEnum : int32_t { offline = 0, host = 1, client = 2 };
enum class PlayerSlotTypeEnum : int32_t { undetermined = 0, localToMaster = 1, distantToMaster = 2 };
enum class GameplayStatusEnum : int32_t { running = 0, pause = 1 };

// The machine and controller of a player; controller -1 means none.
class MachineControllerPair {
public:
    MachineId_s machineId;
    int32_t controllerId = noController;

    MachineControllerPair() = default;
    MachineControllerPair(MachineId_s machine, int32_t controller) : machineId(machine), controllerId(controller) {}

    bool is_valid() const { return machineId.is_not_null() && controllerId != noController; }
    int32_t GetHashCode() const { return machineId.GetHashCode() + controllerId; }
    // "machineId: <machine> controllerId: <controller>".
    std::string ToString() const;
    bool Equals(const MachineControllerPair& other) const
    {
        return machineId == other.machineId && controllerId == other.controllerId;
    }
};

// One slot of the authoritative table. A new slot is undetermined, with a
// new pair, running.
class InternalPlayerSlot {
public:
    PlayerSlotTypeEnum type = PlayerSlotTypeEnum::undetermined;
    std::shared_ptr<MachineControllerPair> machineAndController = std::make_shared<MachineControllerPair>();
    GameplayStatusEnum gameplayStatus = GameplayStatusEnum::running;

    // The controller of a localToMaster slot, else -1.
    int32_t LocalControllerId() const;
    // Undetermined with a new pair; the gameplay status stays.
    void reset();
    bool is_assigned_local_player() const;
    bool is_assigned_online_player() const;
    int32_t controller() const { return machineAndController ? machineAndController->controllerId : noController; }
    MachineId_s machine() const { return machineAndController ? machineAndController->machineId : MachineId_s{}; }
    // "PlayerType: <type> | device: <pair>".
    std::string ToString() const;
};

// The table of the four slots: the master edits it and replicates it whole.
class InternalAllPlayerSlots {
public:
    Array<std::shared_ptr<InternalPlayerSlot>> slotArray = Array<std::shared_ptr<InternalPlayerSlot>>(maxPlayerCount);
    bool lobbyIsClosed = false;

    // Slots whose pair is valid.
    int32_t get_player_count() const;
    bool IsPaused() const;
    // Each slot's text followed by " || ".
    std::string ToString() const;
};

// The public view of one slot index, read by everybody outside the session
// layer; refreshed from the table by online::get_player_slot.
class PlayerSlot {
public:
    MachineId_s _machineId;
    int32_t _controllerId = noController;
    std::shared_ptr<PlayerUserData> _userData = std::make_shared<PlayerUserData>();
    PlayerSlotTypeEnum _slotType = PlayerSlotTypeEnum::undetermined;
    GameplayStatusEnum _gameplayStatus = GameplayStatusEnum::running;
    String _displayName;
    int32_t _noPacketReceivedDuration = 0;  // ticks since that machine's last packet

    MachineId_s MachineId() const { return _machineId; }
    int32_t ControllerId() const { return _controllerId; }
    const std::shared_ptr<PlayerUserData>& UserData() const { return _userData; }
    PlayerSlotTypeEnum SlotType() const { return _slotType; }
    const String& DisplayName() const { return _displayName; }
    GameplayStatusEnum GameplayStatus() const { return _gameplayStatus; }
    int32_t NoPacketReceivedDuration() const { return _noPacketReceivedDuration; }
    bool IsAssigned() const { return _controllerId != noController; }
    bool is_assigned_local_to_master() const { return _slotType == PlayerSlotTypeEnum::localToMaster && IsAssigned(); }
    bool is_assigned_distant_to_master() const
    {
        return _slotType == PlayerSlotTypeEnum::distantToMaster && IsAssigned();
    }
};

}  // namespace online

KEX_STRUCT(MachineId_s,
    KEX_FIELD(1, machineId))

KEX_ENUM(online::GlobalModeEnum, offline, host, client)
KEX_ENUM(online::PlayerSlotTypeEnum, undetermined, localToMaster, distantToMaster)
KEX_ENUM(online::GameplayStatusEnum, running, pause)

KEX_CLASS(online::MachineControllerPair,
    KEX_FIELD(1, machineId),
    KEX_FIELD(2, controllerId))
KEX_CLASS(online::InternalPlayerSlot,
    KEX_FIELD(1, type),
    KEX_FIELD(2, machineAndController),
    KEX_FIELD(3, gameplayStatus))
KEX_CLASS(online::InternalAllPlayerSlots,
    KEX_FIELD(1, slotArray),
    KEX_FIELD(2, lobbyIsClosed),
    KEX_PROTO_ROOT)
KEX_CLASS(online::PlayerSlot,
    KEX_FIELD(1, _machineId),
    KEX_FIELD(2, _controllerId),
    KEX_FIELD(3, _userData),
    KEX_FIELD(4, _slotType),
    KEX_FIELD(5, _gameplayStatus),
    KEX_FIELD(6, _displayName),
    KEX_FIELD(7, _noPacketReceivedDuration))
