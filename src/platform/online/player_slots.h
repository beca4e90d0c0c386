#pragma once
// online: the session's machines and player slots. A machine is offline (the
// master of a local game), the host of a store lobby (the master of an
// online game) or a client of another machine's lobby. The master fills,
// compacts and empties the table of the four player slots (which machine and
// controller plays each player); everybody else reads the public views,
// which every query refreshes from the table. Also the per-machine contexts,
// the pending reset and the lobby operations seen from the session.
//
// The message exchange (broadcasting the table, the join handshake) is the
// session's protocol (session_seams.h); the store calls go through the
// platform layer's store services, which answer as offline without a store.
// A table received from a peer replaces the live one only when it is whole
// (replace_slot_table).
//
// Refreshing and reading views allocates nothing unless a view's machine
// changed (its display name is fetched then). Main thread only, inside the
// logic tick.

#include "store/store_client.h"
#include "schema/online_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace online {

inline constexpr int32_t playerUserDataUpdatePeriod = 10;  // ticks
inline constexpr int32_t stallDetectorFrameCount = 1800;   // ticks without a packet
inline constexpr int32_t lobbyConnectionTimeout = 600;     // ticks a lobby connection may take
inline constexpr int32_t joinRequestSpacing = 60;          // ticks between join requests answered per machine

// One machine of the lobby.
class MachineContext {
public:
    int32_t noPacketReceivedDuration = 0;  // ticks since its last packet
    bool startGameJoinSequenceMessageSent = false;
    // The receive tick of the last join request the host answered (each
    // answer is a reliable send and log lines: one a second at most).
    int64_t joinRequestAnsweredTick = -joinRequestSpacing;
};

// A reset of the session waiting for the logic tick.
class ResetGameInfo {
public:
    enum class ReasonEnum : int32_t {
        playerLeftAClosedLobby = 0,
        hostHasLeftTheGame = 1,
        disconnectedFromOnlineServices = 2,
        lobbyConnectionTimeout = 3,
        machineHasTimedout = 4,
        enteredLobbyFromAcceptedInvite = 5,
        enteredHostLobbyFromPlayTogether = 6,
    };

    explicit ResetGameInfo(ReasonEnum reason, MachineId_s machine = {}) : _reason(reason), clientThatLeft(machine) {}
    ReasonEnum Reason() const { return _reason; }

private:
    ReasonEnum _reason;

public:
    MachineId_s clientThatLeft;  // the machine that caused it, when there is one
};

// Life: four new slots and views; no contexts.
void initialize();
// Leaves any lobby (no reset asked), runs the store service once more and
// tells resident threads to end.
void shutdown();

// Mode.
GlobalModeEnum GlobalMode();
void set_GlobalMode(GlobalModeEnum mode);
bool IsMaster();
bool IsHost();
bool IsClient();
bool IsInLobby();
bool IsOffline();
void set_online4P_enabled(bool enabled);
// 4 with four online players enabled, else 2.
int32_t MaxPlayerCountOnline();
bool is_multiplayer();
MachineId_s get_host_machine_id();
void set_host_machine_id(MachineId_s machine);
bool is_lobby_closed();
bool TriedCreatingLobby();

// The authoritative table (the master edits it; a client replaces it).
const std::shared_ptr<InternalAllPlayerSlots>& all_internal_player_slots();
// Checks a table received from a peer: exactly four slots, each present with
// a pair, controllers within -1..4. A refused table is logged and dropped;
// the live one stays. True when it replaced the live one.
bool replace_slot_table(const std::shared_ptr<InternalAllPlayerSlots>& received);
// Why a received table is refused, or none when it can be used.
std::optional<std::string> check_received_slots(const InternalAllPlayerSlots& table);

// Views: offline every view is local, else a view of this machine's.
bool is_local(const PlayerSlot& view);
// The refreshed view of slot index 0..3, none otherwise.
std::shared_ptr<PlayerSlot> get_player_slot(int32_t index);
// The same view by reference, for a query that reads it at once (no count
// raised and dropped, as the tick asks some sixty times); an index outside
// 0..3 raises ArgumentOutOfRangeException. The reference is the slot's view
// until the views are made anew (the session's start, leaving a lobby, a
// client removed): keep the shared view of get_player_slot across those.
const PlayerSlot& player_slot_view(int32_t index);
// The n-th slot that counts: local-to-master and distant-to-master with a
// controller, or every distant-to-master slot when includeEmptyDistant.
std::shared_ptr<PlayerSlot> get_player_slot(int32_t n, bool includeEmptyDistant);
int32_t get_player_count(bool includeEmptyDistant);
int32_t get_assigned_player_count();
int32_t get_local_player_count();
int32_t get_remote_player_count();
// The first local view holding the controller; 0 when none.
int32_t get_local_player_id_from_controller_id(int32_t controller);
std::shared_ptr<PlayerSlot> get_local_player_slot_from_controller_id(int32_t controller);
// The first local-to-master slot holding the controller; -1 when none.
int32_t get_local_player_id(int32_t controller);
bool is_local_controller_to_master_assigned(int32_t controller);
int32_t get_local_player_first_assigned_controller_id();
std::shared_ptr<PlayerSlot> get_main_local_player_slot();
int32_t get_main_local_player_player_id();
int32_t get_main_local_player_controller_id();
std::shared_ptr<PlayerSlot> get_player_slot_from_machine(MachineId_s machine);
bool is_assigned(MachineId_s machine, int32_t controller);
std::shared_ptr<PlayerUserData> get_user_data(int32_t index);
// The distinct machines of the views, in slot order.
std::vector<MachineId_s> get_peer_machines();
bool has_machine_joined(MachineId_s machine);
bool is_present(const std::vector<MachineId_s>& machines, MachineId_s machine);

// Machine contexts, in the order they were added.
MachineContext* get_machine_context(MachineId_s machine);
MachineContext& add_machine_context(MachineId_s machine);
void remove_machine_context(MachineId_s machine);
// Also forgets the lobby members seen.
void remove_all_machine_contexts();
// The machines seen among the lobby's members since this one entered it. The
// slot table can name a machine before this machine's own member list shows
// it: such a machine is on its way in, not gone.
void note_lobby_members(const std::vector<MachineId_s>& members);
bool was_lobby_member(MachineId_s machine);
std::vector<MachineId_s> get_context_machines();

// Capacity.
int32_t get_free_online_player_slot();
bool can_assign_new_client_player();
bool can_create_lobby();
bool can_assign_controller_to_new_local_player();
bool can_invite();

// Table operations of the master.
void assign_controller_to_new_local_player(int32_t controller);
void set_player_as_local(int32_t index);
void unassign_local_controller(int32_t controller);
void unasign_all_local_controllers();
void master_assign_local_controller_to_first_player(int32_t controller);
bool assign_online_player(const std::shared_ptr<MachineControllerPair>& pair);
// Makes the number of distant-to-master slots n, as far as free slots allow
// (a count beyond them or below zero stops where no slot can change).
void host_set_online_player_count(int32_t n);
void assign_slots_for_host_play_together();
void compact_player_info_array();
void compact_player_slots();
void remove_client(MachineId_s machine);

// Lobbies.
void host_start_create_lobby(int32_t remotePlayerCount, platform::LobbyTypeEnum type,
                             const platform::MetadataPairs& metadata);
void close_host_lobby();
void quit_lobby();
void quit_lobby_and_reset(std::shared_ptr<ResetGameInfo> reset);
// Records a reset without leaving (a later one replaces it).
void set_pending_reset(std::shared_ptr<ResetGameInfo> reset);
// The pending reset, taken once.
std::shared_ptr<ResetGameInfo> should_reset();

}  // namespace online
