/*
 * Runs the session's message exchange and the join handshake. receive_state_changes is the tick:
 * it takes in platform data, reads packets through get_message, passes them to execute_message,
 * which checks the sender and dispatches by kind, and then handles the global state, waiting
 * inputs, timeouts and lobby membership. A client's join moves currentLobbyJoinState from the
 * platform join through the host's start message and the answer to its request until inLobby. The
 * two pending lists hold messages that arrive before they can be used, and on_lobby_left empties
 * them when it resets the join state.
 */
#include "platform/online/online_messaging.h"

#include "core/utils_log.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/lockstep_timing.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/protocol_version.h"
#include "platform/online/session_seams.h"
#include "platform/online_data_service.h"
#include "platform/received_drop_lines.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"


namespace online {

namespace {

using ErrorCode = HostToClientGameJoinRequestResponse::ErrorCode;

// A join passes through the states in the order join_state_name lists them; fail_join,
// on_lobby_left and a platform gone offline put it back to inactive. Becoming host through play
// together goes straight to inLobby.
LobbyJoinStateEnum currentLobbyJoinState = LobbyJoinStateEnum::inactive;
LobbyJoinFailureEnum lastJoinFailure = LobbyJoinFailureEnum::lobbyFull;
LobbyId_s lobbyIdToJoin;
// Ticks in a row for which IsConnecting held; a tick without it sets the count back to 0.
int32_t lobbyConnectionTimeoutCounter = 0;
// Counts ticks of receive_state_changes and is the clock for both the spacing of join requests and
// the period of user data broadcasts.
int32_t updateCounter = 0;
// Start messages that came before the platform reported this machine as a client. Each is kept
// with its transport sender, because execute_message compares it with the sender the message
// names.
std::vector<std::pair<std::shared_ptr<NetworkMessage>, MachineId_s>> pendingNetworkMessageToExecuteOnClientList;
std::vector<std::pair<std::shared_ptr<PlayerInputContextArrayMessage>, MachineId_s>> pendingPlayerInputContextArrayMessageList;

void log_info(const std::string& message)
{
    utils::log_write_line("online", message, utils::LogImportanceEnum::info);
}

void log_warning(const std::string& message)
{
    utils::log_write_line("online", message, utils::LogImportanceEnum::warning);
}

const char* kind_name(const NetworkMessage& message)
{
    if (dynamic_cast<const HostToClientStartGameJoinSequenceMessage*>(&message)) return "HostToClientStartGameJoinSequenceMessage";
    if (dynamic_cast<const ClientToHostGameJoinRequest*>(&message)) return "ClientToHostGameJoinRequest";
    if (dynamic_cast<const HostToClientGameJoinRequestResponse*>(&message)) return "HostToClientGameJoinRequestResponse";
    if (dynamic_cast<const NewAllPlayerSlotsMessage*>(&message)) return "NewAllPlayerSlotsMessage";
    if (dynamic_cast<const NewMetaGameGlobalStateMessage*>(&message)) return "NewMetaGameGlobalStateMessage";
    if (dynamic_cast<const PlayerInputContextArrayMessage*>(&message)) return "PlayerInputContextArrayMessage";
    // The last kind is not tested, so a new message kind needs its own line above or it is logged
    // under this name.
    return "PlayerUserDataMessage";
}

// `why` is a fixed text (it is the reason the drop is counted under when the
// sender already had a line this second); `detail` goes only into the line.
void drop(const NetworkMessage& message, MachineId_s sender, const char* why, const std::string& detail = {})
{
    if (!platform::take_drop_line(sender.machineId, why)) return;
    utils::log_write_line("online",
                          std::string("Dropped ") + kind_name(message) + " from " + sender.ToString() + ": " + why +
                              (detail.empty() ? "" : ": " + detail),
                          utils::LogImportanceEnum::error);
}

const char* join_state_name(LobbyJoinStateEnum state)
{
    switch (state) {
    case LobbyJoinStateEnum::inactive: return "inactive";
    case LobbyJoinStateEnum::platformJoinLobbyPending: return "platformJoinLobbyPending";
    case LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage: return "waitingForStartGameJoinSequenceMessage";
    case LobbyJoinStateEnum::waitingForGameJoinRequestResponse: return "waitingForGameJoinRequestResponse";
    case LobbyJoinStateEnum::inLobby: return "inLobby";
    }
    return "?";
}

const char* code_name(ErrorCode code)
{
    switch (code) {
    case ErrorCode::success: return "success";
    case ErrorCode::game_is_full: return "game_is_full";
    case ErrorCode::game_already_joined: return "game_already_joined";
    case ErrorCode::version_mismatch: return "version_mismatch";
    }
    return "?";
}

const char* lobby_state_name(GlobalLobbyStateEnum state)
{
    switch (state) {
    case GlobalLobbyStateEnum::offline: return "offline";
    case GlobalLobbyStateEnum::connectingAsHost: return "connectingAsHost";
    case GlobalLobbyStateEnum::connectingAsClient: return "connectingAsClient";
    case GlobalLobbyStateEnum::host: return "host";
    case GlobalLobbyStateEnum::client: return "client";
    }
    return "?";
}

// The machine whose word counts for the lobby: the store's lobby owner, or
// the host named when joining.
bool is_from_host(MachineId_s sender)
{
    if (platform::StoreClient* client = platform::store_client(); client && client->current_lobby() != 0 &&
                                                                  client->lobby_owner() == sender.machineId)
        return true;
    return get_host_machine_id().is_not_null() && get_host_machine_id() == sender;
}

bool is_lobby_member(MachineId_s machine)
{
    const std::vector<MachineId_s> members = platform::get_host_lobby_members();
    return is_present(members, machine);
}

// The player slot holds a controller of the sender's machine.
bool sender_holds_slot(MachineId_s sender, int32_t playerId)
{
    if (playerId < 0 || playerId >= maxPlayerCount) return false;
    const std::shared_ptr<PlayerSlot> view = get_player_slot(playerId);
    return view && view->IsAssigned() && view->MachineId() == sender;
}

// Ends a join attempt. The reason stays readable through LastJoinFailure, while the inactive state
// makes client_get_join_lobby_state report fail.
void fail_join(LobbyJoinFailureEnum failure, const std::string& text)
{
    lastJoinFailure = failure;
    currentLobbyJoinState = LobbyJoinStateEnum::inactive;
    platform::leave_lobby();
    log_info(text);
}

// Client side of the handshake's first step: takes the sender as host, remembers the lobby and
// answers with this machine's slots and version. A wrong join state is only logged, so a repeated
// start message sends a new request and waits for its answer again.
void execute_start(const HostToClientStartGameJoinSequenceMessage& message, MachineId_s sender)
{
    log_info("Start game join sequence message executed with lobbyId: " + message.messageSenderLobby.ToString() + ".");
    if (currentLobbyJoinState != LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage)
        log_warning(std::string("WARNING: Start game join sequence message executed, was not correct lobby join state, was ") +
                    join_state_name(currentLobbyJoinState));
    set_host_machine_id(sender);
    lobbyIdToJoin = message.messageSenderLobby;
    auto request = std::make_shared<ClientToHostGameJoinRequest>();
    // send_message does not fill in sender and lobby as broadcast_message does, and the host drops
    // a request that names another sender and ignores one with another lobby.
    request->messageSender = platform::LocalMachine();
    request->messageSenderLobby = lobbyIdToJoin;
    request->allPlayerSlots = all_internal_player_slots();
    request->version = String(protocol_version());
    send_message(sender, request, platform::SendDataTypeEnum::reliable);
    log_info("Game join request sent with lobbyId: " + lobbyIdToJoin.ToString());
    currentLobbyJoinState = LobbyJoinStateEnum::waitingForGameJoinRequestResponse;
}

// Host side: a request for another lobby gets no answer at all. For the right lobby,
// player_can_join has already assigned slots by the time success is sent, so the table broadcast
// afterwards includes them.
void execute_request(const ClientToHostGameJoinRequest& message, MachineId_s sender)
{
    const LobbyId_s local = platform::get_current_lobby();
    if (!(message.messageSenderLobby == local)) {
        log_warning("WARNING game join request received, lobby id mismatch, sender: " + message.messageSenderLobby.ToString() +
                    ", local: " + local.ToString());
        return;
    }
    log_info("Game join request received.");
    const std::shared_ptr<HostToClientGameJoinRequestResponse> response = player_can_join(message);
    send_message(sender, response, platform::SendDataTypeEnum::reliable);
    if (response->returnCode == ErrorCode::success) {
        broadcast_all_player_slots();
        auto state = std::make_shared<NewMetaGameGlobalStateMessage>();
        state->metaGameState = GlobalState();
        broadcast_message(state, platform::SendDataTypeEnum::reliable);
    } else {
        log_info("Player " + platform::get_machine_display_name(sender) + " cannot join.");
    }
    log_info(std::string("Game join request response sent with return code ") + code_name(response->returnCode));
}

// Client side of the answer. The lobby is compared first, so a late answer from an earlier lobby
// cannot end the present attempt; then the version, so a mismatch ends the join whatever the
// return code says.
void execute_response(const HostToClientGameJoinRequestResponse& message, MachineId_s sender)
{
    if (!(message.messageSenderLobby == lobbyIdToJoin)) {
        log_warning("WARNING game join request response received, lobby id mismatch, sender: " +
                    message.messageSenderLobby.ToString() + ", local: " + lobbyIdToJoin.ToString());
        return;
    }
    if (currentLobbyJoinState != LobbyJoinStateEnum::waitingForGameJoinRequestResponse)
        log_warning(std::string("WARNING: game join request response received, was not correct lobby join state, was ") +
                    join_state_name(currentLobbyJoinState));
    if (message.version.is_null() || message.version.str() != protocol_version()) {
        fail_join(LobbyJoinFailureEnum::versionMismatch, "Join request response received, version mismatch");
        return;
    }
    switch (message.returnCode) {
    case ErrorCode::success:
        set_GlobalMode(GlobalModeEnum::client);
        currentLobbyJoinState = LobbyJoinStateEnum::inLobby;
        set_host_machine_id(sender);
        set_new_metagame_global_state(message.globalState);
        log_info("join request response received, join success");
        break;
    case ErrorCode::game_is_full:
        fail_join(LobbyJoinFailureEnum::lobbyFull, "join request response received, The game is full, join fail");
        break;
    case ErrorCode::game_already_joined:
        fail_join(LobbyJoinFailureEnum::alreadyJoined, "join request response received, The current machine has already joined");
        break;
    case ErrorCode::version_mismatch:
        fail_join(LobbyJoinFailureEnum::versionMismatch, "Join request response received, version mismatch");
        break;
    }
}

// A table from a machine that is not the host: only its own slots' statuses.
void take_statuses_of(const InternalAllPlayerSlots& received, MachineId_s sender)
{
    const auto& table = all_internal_player_slots();
    if (received.slotArray.is_null()) return;
    for (int32_t i = 0; i < maxPlayerCount && i < received.slotArray.Length(); ++i) {
        const auto& mine = table->slotArray[i];
        const auto& theirs = received.slotArray[i];
        if (mine && theirs && mine->machine() == sender && theirs->machine() == sender) mine->gameplayStatus = theirs->gameplayStatus;
    }
}

bool request_is_acceptable(MachineId_s sender)
{
    // The session's mode follows the platform's lobby state later in the tick, after messages have
    // run, so either sign of being host is enough here.
    if (!IsHost() && platform::GlobalLobbyState() != GlobalLobbyStateEnum::host) return false;
    return is_lobby_member(sender);
}

// The check a client makes of a table its host sends, and every pair with a
// controller naming the sender: the places go to the sender's own players.
std::optional<std::string> check_requested_slots(const ClientToHostGameJoinRequest& request)
{
    if (!request.allPlayerSlots) return std::string("no slot table");
    // Must come before the loop, which follows each slot's pointers without testing them.
    if (auto refusal = check_received_slots(*request.allPlayerSlots)) return refusal;
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const MachineControllerPair& pair = *request.allPlayerSlots->slotArray[i]->machineAndController;
        if (pair.controllerId != noController && !(pair.machineId == request.messageSender))
            return "slot " + std::to_string(i) + " names " + pair.machineId.ToString();
    }
    return std::nullopt;
}

// Input messages waiting from one sender: the bound is per sender, so one
// machine's flood never crowds out another's inputs.
int32_t pending_inputs_of(MachineId_s sender)
{
    int32_t count = 0;
    for (const auto& [input, from] : pendingPlayerInputContextArrayMessageList)
        if (from == sender) ++count;
    return count;
}

// Finds the kind by cast and applies that kind's own rule on who may send it. Start, answer and
// global state need the host; a request needs this machine to be host and the sender a member;
// user data and inputs must belong to the sender's own devices or slots. In the table, state and
// user data branches a message for another lobby is ignored without a log line.
void execute_checked(const std::shared_ptr<NetworkMessage>& message, MachineId_s sender)
{
    const LobbyId_s lobby = platform::get_current_lobby();
    if (auto* start = dynamic_cast<HostToClientStartGameJoinSequenceMessage*>(message.get())) {
        if (!is_from_host(sender)) return drop(*message, sender, "not the lobby's host");
        execute_start(*start, sender);
    } else if (auto* request = dynamic_cast<ClientToHostGameJoinRequest*>(message.get())) {
        if (!request_is_acceptable(sender)) return drop(*message, sender, "no host here, or not a member");
        if (MachineContext* context = get_machine_context(sender)) {
            if (updateCounter - context->joinRequestAnsweredTick < joinRequestSpacing)
                return drop(*message, sender, "another join request within a second");
            // Marked before the request is run, so a refused request starts the waiting time as
            // well.
            context->joinRequestAnsweredTick = updateCounter;
        }
        execute_request(*request, sender);
    } else if (auto* response = dynamic_cast<HostToClientGameJoinRequestResponse*>(message.get())) {
        if (!is_from_host(sender)) return drop(*message, sender, "not the lobby's host");
        execute_response(*response, sender);
    } else if (auto* slots = dynamic_cast<NewAllPlayerSlotsMessage*>(message.get())) {
        if (!(slots->messageSenderLobby == lobby) || IsOffline() || !slots->slots) return;
        // The host's table replaces the whole local one; another member's table can only update
        // the statuses of its own slots.
        if (is_from_host(sender))
            replace_slot_table(slots->slots);
        else
            take_statuses_of(*slots->slots, sender);
    } else if (auto* state = dynamic_cast<NewMetaGameGlobalStateMessage*>(message.get())) {
        if (!is_from_host(sender)) return drop(*message, sender, "not the lobby's host");
        if (state->messageSenderLobby == lobby) set_new_metagame_global_state(state->metaGameState);
    } else if (auto* user = dynamic_cast<PlayerUserDataMessage*>(message.get())) {
        if (!user->playerDevice || !user->playerUserData || !(user->playerDevice->machineId == sender))
            return drop(*message, sender, "a device of another machine");
        if (auto refusal = check_received_user_data(*user->playerUserData))
            return drop(*message, sender, "menu data refused", *refusal);
        if (user->messageSenderLobby == lobby) set_player_user_data(*user->playerDevice, user->playerUserData);
    } else if (auto input = std::dynamic_pointer_cast<PlayerInputContextArrayMessage>(message)) {
        if (!sender_holds_slot(sender, input->playerId)) return drop(*message, sender, "a player slot it does not hold");
        // A sender repeats at most its last 22 scheduled frames, so a longer array is refused. The
        // first frame is tested for its sign here because store_received raises an error on a
        // negative one.
        if (input->inputArray.is_null() || input->inputArray.Count() > lockstep_timing::sendWindow || input->firstFrameId < 0)
            return drop(*message, sender, "inputs out of bounds");
        if (pending_inputs_of(sender) >= maxPendingMessages) return drop(*message, sender, "too many input messages waiting");
        // Only queued here: receive_state_changes hands the inputs on after the tick's other
        // messages and its global state change.
        pendingPlayerInputContextArrayMessageList.emplace_back(std::move(input), sender);
    }
}

// Runs a slot's menu event if there is one. It leaves the event in place, so the callers that
// visit their slots tick after tick clear it afterwards.
void hand_menu_event(int32_t slotIndex, const PlayerSlot& view)
{
    if (view.UserData() && view.UserData()->menuEvent != PlayerUserData::MenuEventEnum::none) view.UserData()->execute_events(slotIndex);
}

// noPacketReceivedDuration grows by one per online tick in update_machine_contexts and is set back
// when the machine's user data arrives. The first remote slot over the limit resets the session,
// and the search stops there because one reset is enough.
void check_timeouts()
{
    if (IsOffline()) return;
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
        MachineContext* context = get_machine_context(view->MachineId());
        if (!context || is_local(*view) || context->noPacketReceivedDuration <= stallDetectorFrameCount) continue;
        quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::machineHasTimedout, view->MachineId()));
        return;
    }
}

// Step 19: the lobby's members, their contexts and the invitations.
void update_online_lobby()
{
    const bool runningGame = GlobalState()->SessionMode() == SessionModeEnum::gameplay && all_internal_player_slots()->IsPaused() == false;
    if (!runningGame && updateCounter % playerUserDataUpdatePeriod == 0) {
        for (int32_t i = 0; i < maxPlayerCount; ++i) {
            const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
            if (!is_local(*view)) continue;
            auto message = std::make_shared<PlayerUserDataMessage>();
            message->playerDevice = std::make_shared<MachineControllerPair>(platform::LocalMachine(), view->ControllerId());
            message->playerUserData = view->UserData();
            // Order matters here: the message shares the slot's user data, so clearing events
            // before the broadcast has serialized it would send them empty. The master runs its
            // own players' events in between; a client leaves that to the master, which runs them
            // when the data arrives.
            broadcast_message(message, platform::SendDataTypeEnum::unreliable);
            if (IsMaster()) hand_menu_event(i, *view);
            if (view->UserData()) view->UserData()->clear_events();
        }
    }
    if (!platform::online_service_is_connected()) {
        quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::disconnectedFromOnlineServices));
        log_info("EndOfLobbyReason.disconnectedFromOnlineServices");
    }
    const std::vector<MachineId_s> members = platform::get_host_lobby_members();
    update_machine_contexts(&members);
    note_lobby_members(members);
    if (is_lobby_closed()) {
        for (int32_t i = 0; i < maxPlayerCount; ++i) {
            const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
            // A client's table comes from the host and can name a machine its own
            // member list does not show yet; the host's table only names members.
            const bool onItsWay = platform::GlobalLobbyState() == GlobalLobbyStateEnum::client && !was_lobby_member(view->MachineId());
            // An undetermined slot holds nobody who could be missing. With an empty member list
            // each other slot counts as absent, and the closed lobby is left.
            const bool present = view->SlotType() == PlayerSlotTypeEnum::undetermined ||
                                 (!members.empty() && (is_present(members, view->MachineId()) || onItsWay));
            if (present) continue;
            const auto reason = platform::GlobalLobbyState() == GlobalLobbyStateEnum::client ? ResetGameInfo::ReasonEnum::hostHasLeftTheGame
                                                                                            : ResetGameInfo::ReasonEnum::playerLeftAClosedLobby;
            quit_lobby_and_reset(std::make_shared<ResetGameInfo>(reason, view->MachineId()));
            log_info("EndOfLobbyReason.playerLeftAClosedLobby");
        }
        return;
    }
    // On a client in an open lobby just the host's presence matters. An empty list or an unset
    // host id is not read as the host having left.
    if (!IsMaster() && !members.empty() && get_host_machine_id().is_not_null()) {
        if (!is_present(members, get_host_machine_id())) {
            quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::hostHasLeftTheGame, get_host_machine_id()));
            log_info("EndOfLobbyReason.hostHasLeftTheGame");
        }
        return;
    }
    if (IsHost() && !members.empty()) {
        for (const MachineId_s member : members) {
            MachineContext* context = get_machine_context(member);
            // Each member is started once. The mark lives in the context, and
            // update_machine_contexts removes the context of a machine that leaves, so the mark
            // does not outlast its stay.
            if (has_machine_joined(member) || !context || context->startGameJoinSequenceMessageSent) continue;
            log_info("Start game join sequence message sent with lobby id " + platform::get_current_lobby().ToString());
            context->startGameJoinSequenceMessageSent = true;
            auto start = std::make_shared<HostToClientStartGameJoinSequenceMessage>();
            start->messageSender = platform::LocalMachine();
            start->messageSenderLobby = platform::get_current_lobby();
            send_message(member, start, platform::SendDataTypeEnum::reliable);
        }
        for (int32_t i = 0; i < maxPlayerCount; ++i) {
            const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
            // In an open lobby a departed client is removed by itself, without the session reset
            // that a closed lobby gets.
            if (view->SlotType() != PlayerSlotTypeEnum::undetermined && view->MachineId().is_not_null() &&
                !is_present(members, view->MachineId()))
                remove_client(view->MachineId());
        }
    }
}

}  // namespace

// Boxes the message as a pointer to the root, the type get_message asks for when reading. The
// caller must have set messageSender and messageSenderLobby, since the receiver drops a message
// whose named sender is not its transport sender.
void send_message(MachineId_s machine, const std::shared_ptr<NetworkMessage>& message, platform::SendDataTypeEnum type)
{
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(message));
    platform::send_data(machine, bytes, bytes.Length(), type);
}

// Stamps sender and lobby into the caller's message itself, and only when there is a peer to send
// to: alone, the message stays untouched and nothing is serialized.
void broadcast_message(const std::shared_ptr<NetworkMessage>& message, platform::SendDataTypeEnum type)
{
    const MachineId_s local = platform::LocalMachine();
    Array<uint8_t> bytes;  // the same bytes go to every peer: made once
    for (const MachineId_s machine : get_peer_machines()) {
        if (machine == local) continue;
        if (bytes.is_null()) {
            message->messageSender = local;
            message->messageSenderLobby = platform::get_current_lobby();
            bytes = reflection::bin_serialize_to_memory(box(message));
        }
        platform::send_data(machine, bytes, bytes.Length(), type);
    }
}

void broadcast_all_player_slots()
{
    auto message = std::make_shared<NewAllPlayerSlotsMessage>();
    message->slots = all_internal_player_slots();
    broadcast_message(message, platform::SendDataTypeEnum::reliable);
}

// Returns the next readable message with the sender given by the transport, not the one the
// message names. Unreadable packets and null results are skipped, so one bad packet does not hold
// back those behind it. It returns false, with message null, when read_data has nothing more or
// gives invalid data.
bool get_message(std::shared_ptr<NetworkMessage>& message, MachineId_s& sender)
{
    message.reset();
    platform::ReceivedNetworkData received;
    while (platform::read_data(received) && received.data.is_valid()) {
        try {
            message = unbox<std::shared_ptr<NetworkMessage>>(
                reflection::bin_deserialize(received.data.sentData, type_of<std::shared_ptr<NetworkMessage>>()));
        } catch (const std::exception& error) {
            if (platform::take_drop_line(received.transportSender.machineId, "message unreadable"))
                utils::log_write_line("online", std::string("Received corrupted NetworkMessage with error: ") + error.what(),
                                      utils::LogImportanceEnum::error);
            continue;
        }
        if (!message) continue;
        sender = received.transportSender;
        return true;
    }
    return false;
}

// After this test the sender and messageSender are the same machine, which player_can_join relies
// on when it takes the sender from the request.
void execute_message(const std::shared_ptr<NetworkMessage>& message, MachineId_s sender)
{
    if (!(message->messageSender == sender)) return drop(*message, sender, "it names another sender");
    execute_checked(message, sender);
}

// One tick of the session, online or offline. The order carries the logic: platform changes first,
// then messages, then the global state change, then waiting inputs, and last the timeouts and the
// lobby, which work on what the earlier steps left.
void receive_state_changes()
{
    // Read before receiving so that the steps below can tell a change in this tick from a state
    // that lasts.
    const GlobalLobbyStateEnum lobbyStateBefore = platform::GlobalLobbyState();
    platform::receive_online_data();
    const GlobalLobbyStateEnum lobbyState = platform::GlobalLobbyState();
    if (lobbyStateBefore != GlobalLobbyStateEnum::offline && lobbyState == GlobalLobbyStateEnum::offline) {
        log_info(std::string("went from platform ") + lobby_state_name(lobbyStateBefore) + " to offline, reseting");
        set_pending_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::lobbyConnectionTimeout));
    }
    if (TriedCreatingLobby() && (lobbyState == GlobalLobbyStateEnum::offline || !platform::online_service_is_connected())) {
        log_info("tried creating lobby but we're still offline, reseting");
        quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::disconnectedFromOnlineServices));
    }
    for (const auto& slot : all_internal_player_slots()->slotArray)
        if (slot && slot->machineAndController && slot->controller() != noController && !slot->machine().is_not_null())
            slot->machineAndController->machineId = platform::LocalMachine();
    if (currentLobbyJoinState == LobbyJoinStateEnum::platformJoinLobbyPending && lobbyState == GlobalLobbyStateEnum::client) {
        log_info("platform lobby join SUCCEEDED");
        currentLobbyJoinState = LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage;
    }
    // Being a client without having asked to join means an invitation was accepted. A join begun
    // through client_start_join_lobby has just moved on to waitingForStartGameJoinSequenceMessage
    // above and does not match.
    if (currentLobbyJoinState == LobbyJoinStateEnum::inactive && lobbyState == GlobalLobbyStateEnum::client) {
        log_info("platform lobby join because of an accepted invitation");
        set_GlobalMode(GlobalModeEnum::offline);
        currentLobbyJoinState = LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage;
        set_pending_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::enteredLobbyFromAcceptedInvite));
    }
    if (lobbyStateBefore == GlobalLobbyStateEnum::offline && lobbyState == GlobalLobbyStateEnum::host) {
        log_info("platform lobby host because of play together started");
        currentLobbyJoinState = LobbyJoinStateEnum::inLobby;
        set_pending_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::enteredHostLobbyFromPlayTogether));
    }
    std::shared_ptr<NetworkMessage> message;
    MachineId_s sender;
    while (get_message(message, sender)) {
        // lobbyState is the value read right after receiving, and a start message can come before
        // the platform reports client. It is then kept for a later tick, up to maxPendingMessages;
        // above that it is let go.
        if (dynamic_cast<HostToClientStartGameJoinSequenceMessage*>(message.get()) && lobbyState != GlobalLobbyStateEnum::client) {
            log_info("start join sequence received, was not a client yet");
            if (static_cast<int32_t>(pendingNetworkMessageToExecuteOnClientList.size()) < maxPendingMessages)
                pendingNetworkMessageToExecuteOnClientList.emplace_back(message, sender);
            continue;
        }
        execute_message(message, sender);
    }
    if (lobbyState == GlobalLobbyStateEnum::client) {
        // The exchange empties the list before the loop runs, so each message is run once and a
        // handler that adds to the list or clears it does not disturb the loop.
        for (const auto& [pending, from] : std::exchange(pendingNetworkMessageToExecuteOnClientList, {})) execute_message(pending, from);
    }
    handle_global_state_change();
    // Counted before the waiting inputs are handed on: store_received sets the count to 0, so a
    // tick that stores inputs ends at 0 rather than 1.
    if (!IsOffline() && GlobalState()->SessionMode() == SessionModeEnum::gameplay && !IsPaused()) count_tick_without_input();
    for (const auto& [input, from] : std::exchange(pendingPlayerInputContextArrayMessageList, {})) delayed_execute(*input, from);
    platform::flush_drop_lines();
    if (IsConnecting()) {
        // The test follows the increment, so the reset comes on the first tick past the limit:
        // with a limit of 3, on the fourth connecting tick in a row.
        if (++lobbyConnectionTimeoutCounter > lobbyConnectionTimeout) {
            quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::lobbyConnectionTimeout));
            log_info("EndOfLobbyReason.lobbyConnectionTimeout");
        }
    } else {
        lobbyConnectionTimeoutCounter = 0;
    }
    // In the menu the host sends its whole slot table each tick, so clients keep up with changes
    // without a separate message for each.
    if (GlobalState()->SessionMode() == SessionModeEnum::menu) {
        nullify_game_states();
        if (IsHost()) broadcast_all_player_slots();
    }
    if (!IsHost() && platform::GlobalLobbyState() == GlobalLobbyStateEnum::host) set_GlobalMode(GlobalModeEnum::host);
    check_timeouts();
    // The state is asked for again instead of using lobbyState, because the calls above can have
    // left the lobby. A join state of inLobby is also put back to inactive.
    if (platform::GlobalLobbyState() == GlobalLobbyStateEnum::offline && currentLobbyJoinState != LobbyJoinStateEnum::inactive) {
        utils::log_write_line("online", "lobby join failed because platforms says we are offline", utils::LogImportanceEnum::error);
        currentLobbyJoinState = LobbyJoinStateEnum::inactive;
        lastJoinFailure = LobbyJoinFailureEnum::disconnected;
    }
    // Offline there is no broadcast and no master to wait for: each assigned slot's menu event
    // runs here and is cleared, and the contexts of former peers are dropped.
    if (IsOffline()) {
        for (int32_t i = 0; i < maxPlayerCount; ++i) {
            const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
            if (!view->IsAssigned()) continue;
            hand_menu_event(i, *view);
            if (view->UserData()) view->UserData()->clear_events();
        }
        remove_all_machine_contexts();
    } else {
        update_online_lobby();
    }
    // Raised last, so the first tick runs with 0, a multiple of playerUserDataUpdatePeriod, and
    // the user data broadcast is due at once.
    ++updateCounter;
}

// The host id is cleared so that the earlier lobby's host is no longer accepted by name; until a
// start message sets one, is_from_host goes by the store's lobby owner. The pending state is set
// last because on_lobby_left puts the state to inactive.
void client_start_join_lobby(const LobbyId_s& lobby)
{
    platform::leave_lobby();
    set_host_machine_id(MachineId_s{});
    platform::start_join_lobby(lobby);
    currentLobbyJoinState = LobbyJoinStateEnum::platformJoinLobbyPending;
}

RequestStatusEnum client_get_join_lobby_state()
{
    switch (currentLobbyJoinState) {
    case LobbyJoinStateEnum::inactive: return RequestStatusEnum::fail;
    case LobbyJoinStateEnum::platformJoinLobbyPending:
    case LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage:
    case LobbyJoinStateEnum::waitingForGameJoinRequestResponse: return RequestStatusEnum::pending;
    case LobbyJoinStateEnum::inLobby: return RequestStatusEnum::success;
    }
    throw Exception("Unknown lobby join state.");
}

LobbyJoinStateEnum CurrentLobbyJoinState()
{
    return currentLobbyJoinState;
}

LobbyJoinFailureEnum LastJoinFailure()
{
    return lastJoinFailure;
}

bool IsConnecting()
{
    return platform::LobbyIsConnecting() || currentLobbyJoinState == LobbyJoinStateEnum::platformJoinLobbyPending ||
           currentLobbyJoinState == LobbyJoinStateEnum::waitingForStartGameJoinSequenceMessage ||
           currentLobbyJoinState == LobbyJoinStateEnum::waitingForGameJoinRequestResponse;
}

void on_lobby_left()
{
    // With -1 the first advance of the next game lands on frame 0.
    lockstep().currentFrame.sentFrame = -1;
    currentLobbyJoinState = LobbyJoinStateEnum::inactive;
    // Messages of the lobby just left must not run in the next one.
    pendingNetworkMessageToExecuteOnClientList.clear();
    pendingPlayerInputContextArrayMessageList.clear();
}

void run_store_service()
{
    platform::receive_online_data();
}

// Builds the host's answer and, on the way to success, assigns the slots. Sender, lobby, state and
// version are filled in before the tests, so refusals carry them too; execute_response compares
// the version before it reads the return code. The tests go from version to double join to slot
// table to free places, and nothing is assigned until they have passed.
std::shared_ptr<HostToClientGameJoinRequestResponse> player_can_join(const ClientToHostGameJoinRequest& request)
{
    auto response = std::make_shared<HostToClientGameJoinRequestResponse>();
    response->messageSender = platform::LocalMachine();
    response->messageSenderLobby = platform::get_current_lobby();
    response->globalState = GlobalState();
    response->version = String(protocol_version());
    const MachineId_s sender = request.messageSender;
    if (request.version.is_null()) {
        response->returnCode = ErrorCode::game_is_full;
        utils::log_write_line("Online", "Client version too old: " + sender.ToString(), utils::LogImportanceEnum::info);
        return response;
    }
    if (request.version.str() != protocol_version()) {
        response->returnCode = ErrorCode::version_mismatch;
        log_info("client version mismatch: " + sender.ToString());
        return response;
    }
    if (has_machine_joined(sender)) {
        response->returnCode = ErrorCode::game_already_joined;
        log_info("Player has already joined: " + sender.ToString());
        return response;
    }
    // A table that cannot be met is answered as a full game, nothing assigned.
    if (auto refusal = check_requested_slots(request)) {
        response->returnCode = ErrorCode::game_is_full;
        if (platform::take_drop_line(sender.machineId, "join request slots refused"))
            utils::log_write_line("online", "Join request of " + sender.ToString() + " refused: " + *refusal,
                                  utils::LogImportanceEnum::error);
        return response;
    }
    int32_t validPairs = 0;
    for (const auto& slot : request.allPlayerSlots->slotArray)
        if (slot->machineAndController->is_valid()) ++validPairs;
    // The whole group is counted before a slot is given: two valid pairs with one free place are
    // refused together, not half seated.
    if (validPairs > get_free_online_player_slot()) {
        response->returnCode = ErrorCode::game_is_full;
        return response;
    }
    for (const auto& slot : request.allPlayerSlots->slotArray)
        if (slot->is_assigned_local_player() && !assign_online_player(slot->machineAndController))
            utils::log_write_line("Online", "Failed to assign online player: " + slot->ToString(), utils::LogImportanceEnum::info);
    response->returnCode = ErrorCode::success;
    return response;
}

void set_player_user_data(const MachineControllerPair& pair, const std::shared_ptr<PlayerUserData>& data)
{
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const std::shared_ptr<PlayerSlot> view = get_player_slot(i);
        if (!(view->MachineId() == pair.machineId) || view->ControllerId() != pair.controllerId) continue;
        view->_userData = data;
        // User data shows that the machine is alive, so check_timeouts starts from 0 again.
        if (MachineContext* context = get_machine_context(pair.machineId)) context->noPacketReceivedDuration = 0;
        // Remote events run here on arrival. This machine's own players are left out because
        // update_online_lobby runs theirs.
        if (IsMaster() && !is_local(*view)) hand_menu_event(i, *view);
        return;
    }
}

// Makes the contexts match the member list, then adds a tick of silence to each remote one. A null
// pointer drops all contexts; an empty list does too, by way of the removal loop.
void update_machine_contexts(const std::vector<MachineId_s>* members)
{
    if (!members) {
        remove_all_machine_contexts();
        return;
    }
    for (const MachineId_s member : *members)
        if (!get_machine_context(member)) add_machine_context(member);
    for (const MachineId_s machine : get_context_machines())
        if (!is_present(*members, machine)) remove_machine_context(machine);
    const MachineId_s local = platform::LocalMachine();
    for (const MachineId_s machine : get_context_machines())
        if (!(machine == local))
            if (MachineContext* context = get_machine_context(machine)) ++context->noPacketReceivedDuration;
}

}  // namespace online
