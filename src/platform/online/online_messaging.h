#pragma once
// Online messages between the machines of a lobby and the per-tick receive.
//
// send_message / broadcast_message: serialise a message and send it to one
// machine / every other machine of the slots (broadcast stamps this machine
// and its lobby as the sender). Offline, or alone in the slots, nothing goes.
//
// get_message: the next message of the receive queue with the machine the
// transport says sent it; a payload that does not read is logged ("Received
// corrupted NetworkMessage with error: ...") and skipped.
//
// execute_message: checks who sent it, then runs the kind's work. Dropped
// with a log line naming kind and sender: a messageSender other than the
// transport's sender; a start, response or meta-game state not from the host
// (the lobby owner, or hostMachineId); a join request on a machine that is no
// host, from a non-member, or within joinRequestSpacing ticks of the last one
// answered to that machine; user data or inputs for a device or player slot
// the sender does not hold, menu data out of range (check_received_user_data);
// an input message beyond 22 inputs, a player outside 0..3, or beyond
// maxPendingMessages input messages of that sender waiting this tick. A slot table
// from a machine that is not the host only sets the statuses of the sender's
// own slots (any machine may pause, resume or end a game). A join request
// whose table fails the check a client makes of its host's tables, or has a
// pair with a controller naming another machine than the sender, is answered
// game_is_full with nothing assigned. A received meta-game state goes through
// replace_global_state. Lines about refused packets and messages are at most
// one a second per sender (received_drop_lines.h).
//
// receive_state_changes: the first step of every logic tick (the store
// service, lobby-state changes, messages, the change check, time-outs, the
// join handshake and the host's invitations).
//
// Threads: the main thread.

#include "platform/online/online_messages.h"
#include "platform/p2p_transport.h"
#include "platform/request_status.h"

#include <memory>
#include <vector>

namespace online {

enum class LobbyJoinStateEnum : int32_t {
    inactive = 0,
    platformJoinLobbyPending = 1,
    waitingForStartGameJoinSequenceMessage = 2,
    waitingForGameJoinRequestResponse = 3,
    inLobby = 4,
};
enum class LobbyJoinFailureEnum : int32_t { lobbyFull = 0, alreadyJoined = 1, versionMismatch = 2, disconnected = 3 };

// Messages waiting for the tick's end: input messages per sender, and
// messages that came before this machine became a client.
inline constexpr int32_t maxPendingMessages = 64;

void send_message(MachineId_s machine, const std::shared_ptr<NetworkMessage>& message, platform::SendDataTypeEnum type);
void broadcast_message(const std::shared_ptr<NetworkMessage>& message, platform::SendDataTypeEnum type);
void broadcast_all_player_slots();

bool get_message(std::shared_ptr<NetworkMessage>& message, MachineId_s& sender);
void execute_message(const std::shared_ptr<NetworkMessage>& message, MachineId_s sender);
void receive_state_changes();

void client_start_join_lobby(const LobbyId_s& lobby);
RequestStatusEnum client_get_join_lobby_state();
LobbyJoinStateEnum CurrentLobbyJoinState();
LobbyJoinFailureEnum LastJoinFailure();
bool IsConnecting();
std::shared_ptr<HostToClientGameJoinRequestResponse> player_can_join(const ClientToHostGameJoinRequest& request);
void set_player_user_data(const MachineControllerPair& pair, const std::shared_ptr<PlayerUserData>& data);
void update_machine_contexts(const std::vector<MachineId_s>* members);

}  // namespace online
