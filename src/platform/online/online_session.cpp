/*
 * Drives the running game one tick at a time and follows the meta-game state that starts, replaces
 * and ends it. Local inputs wait in a per-player array until a step consumes them: offline they go
 * straight to the game, or a replay fills the array instead; online they are scheduled, broadcast
 * and stepped through the shared Lockstep. handle_global_state_change compares the current state
 * with a kept copy and must run before send_inputs_and_global_state_changes_and_update_game_state,
 * which relies on its send flag and on that copy. Received inputs enter the same Lockstep through
 * delayed_execute once they pass its checks.
 */
#include "platform/online/online_session.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "core/utils_version.h"
#include "persistence/reflection.h"
#include "platform/online/global_state.h"
#include "platform/online/lockstep_timing.h"
#include "platform/online/online_messaging.h"
#include "platform/online/player_slots.h"
#include "platform/online/replay_recording.h"
#include "framework/performance_counter.h"
#include "platform/received_drop_lines.h"
#include "platform/store_lobbies.h"
#include "schema/configuration.h"

namespace online {

using com_to_meta_game::PlayerFrameInputs_s;

namespace {

// Indexed by player id and not cleared after a step here, so a player whose entry is not set again
// plays the last value once more.
FrameInputs localPlayerInputByPlayerId{};
// A separate copy, not a second pointer to the global state: that state is changed in place, and a
// shared object would compare equal to itself and hide every change.
std::shared_ptr<MetaGameGlobalState> previousGlobalState = std::make_shared<MetaGameGlobalState>();
// Decided afresh by each handle_global_state_change call; it stays set until the next one.
bool sendGlobalState = false;
bool isReplayPlayback = false;

// Takes one snapshot of the slots, so that scheduling, sending and stepping within a tick agree on
// who plays and who is local.
LockstepSlots current_slots()
{
    LockstepSlots slots{};
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const PlayerSlot& view = player_slot_view(i);
        slots[static_cast<size_t>(i)] = {view.IsAssigned(), is_local(view)};
    }
    return slots;
}

// Touches only assigned slots of this machine; the status of another machine's slot is left for
// that machine to report.
void set_local_slots_status(GameplayStatusEnum status)
{
    const auto& table = all_internal_player_slots();
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const PlayerSlot& view = player_slot_view(i);
        if (is_local(view) && view.IsAssigned() && table->slotArray[i]) table->slotArray[i]->gameplayStatus = status;
    }
}

// Playback feeds the record's inputs of the next frame as the local inputs;
// false once a player who has inputs has none for that frame (the record
// ends where the recording machine's knowledge ended).
bool set_local_player_inputs_to_current_replay_frame()
{
    const Lockstep& steps = lockstep();
    // The count of elapsed frames is also the index of the next one: with 10 frames played, the
    // inputs asked for are those of frame 10.
    const int32_t frame = steps.game->framesElapsed();
    for (int32_t i = 0; i < replayPlayerCount; ++i) {
        const ReplayData::PlayerInputs* inputs = steps.replay->player_inputs(i);
        const bool plays = inputs && inputs->playerFrameInputList.Count() > 0;
        // get_inputs stands first so that it runs for each player reached, even one with no inputs
        // on record. Such a player does not end the playback; only a player with a non-empty list
        // that lacks this frame does.
        if (!steps.replay->get_inputs(i, frame, localPlayerInputByPlayerId[static_cast<size_t>(i)]) && plays) return false;
    }
    return true;
}

void step_offline()
{
    const auto& table = all_internal_player_slots();
    for (int32_t i = 0; i < maxPlayerCount; ++i)
        if (player_slot_view(i).IsAssigned() && table->slotArray[i]) table->slotArray[i]->gameplayStatus = GameplayStatusEnum::running;
    Lockstep& steps = lockstep();
    if (isReplayPlayback) {
        // When the record has run out the game is not advanced and stays on its last frame.
        if (set_local_player_inputs_to_current_replay_frame()) steps.game->advance_one_frame(localPlayerInputByPlayerId);
        return;
    }
    steps.step_offline(localPlayerInputByPlayerId, get_player_count(false));
}

void step_online()
{
    Lockstep& steps = lockstep();
    const LockstepSlots slots = current_slots();
    // Scheduling comes before the send loop, because the messages below carry the input window and
    // the timestamps of the current frame that Lockstep holds. The game steps last, after this
    // machine's inputs have gone out.
    steps.schedule(slots, localPlayerInputByPlayerId, platform::read_performance_counter());
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const LockstepSlot& slot = slots[static_cast<size_t>(i)];
        if (!slot.isLocal || !slot.hasController) continue;
        auto message = std::make_shared<PlayerInputContextArrayMessage>();
        message->sessionId = GlobalState()->SessionId();
        message->playerId = i;
        // Fills the message's input array and returns the frame number of its first entry; the
        // receiver needs both to place the inputs.
        message->firstFrameId = steps.input_window(i, message->inputArray);
        message->sentTimestamp = steps.currentFrame.localTimestamp;
        message->receivedTimestamp = steps.currentFrame.lastReceivedTimestamp;
        broadcast_message(message, platform::SendDataTypeEnum::unreliable);
    }
    steps.step_online(slots);
}

}  // namespace

Lockstep& lockstep()
{
    // Built on the first call and kept until the program ends, so the reference stays valid while
    // the game and replay inside it are replaced.
    static Lockstep instance;
    return instance;
}

void set_local_player_inputs(int32_t playerId, PlayerFrameInputs_s inputs)
{
    if (playerId < 0 || playerId >= maxPlayerCount) return;
    localPlayerInputByPlayerId[static_cast<size_t>(playerId)] = inputs;
}

void send_inputs_and_global_state_changes_and_update_game_state()
{
    // Sent reliably because the state goes out only on a change: a lost message would not be
    // followed by a repeat.
    if (sendGlobalState && IsHost()) {
        auto message = std::make_shared<NewMetaGameGlobalStateMessage>();
        message->metaGameState = GlobalState();
        broadcast_message(message, platform::SendDataTypeEnum::reliable);
    }
    // Both the kept copy and the current state must be in gameplay, so no step runs on a change of
    // mode that handle_global_state_change has not yet taken in.
    if (lockstep().game && !IsPaused() && previousGlobalState->SessionMode() == SessionModeEnum::gameplay &&
        GlobalState()->SessionMode() == SessionModeEnum::gameplay)
        update_simulation();
}

// Does not look at the pause itself; the per-tick caller above checks IsPaused first, and a direct
// call steps regardless.
void update_simulation(bool /*unused*/)
{
    if (IsOffline())
        step_offline();
    else
        step_online();
}

void start_pause()
{
    set_local_slots_status(GameplayStatusEnum::pause);
    broadcast_all_player_slots();
}

// Clears only this machine's own pause. True means the new status was broadcast, not that the game
// runs: if another machine's slot is still on pause, IsPaused remains true.
bool end_pause()
{
    if (!all_internal_player_slots()->IsPaused()) return false;
    set_local_slots_status(GameplayStatusEnum::running);
    broadcast_all_player_slots();
    return true;
}

bool IsPaused()
{
    if (GlobalState()->SessionMode() != SessionModeEnum::gameplay) return false;
    // One paused slot is enough to hold the game for everybody; unassigned slots do not count.
    for (int32_t i = 0; i < maxPlayerCount; ++i) {
        const PlayerSlot& view = player_slot_view(i);
        if (view.IsAssigned() && view.GameplayStatus() == GameplayStatusEnum::pause) return true;
    }
    return false;
}

void init_game_states()
{
    lockstep().start(newSteppedGameHandler());
}

void nullify_game_states()
{
    lockstep().stop();
    isReplayPlayback = false;
}

std::shared_ptr<SteppedGame> ConfirmedState()
{
    return lockstep().game;
}

// Returns the same object as ConfirmedState, so a change made through one is seen through the
// other. Null while no game exists.
std::shared_ptr<SteppedGame> DisplayedState()
{
    return lockstep().game;
}

void handle_global_state_change()
{
    sendGlobalState = false;
    const std::shared_ptr<MetaGameGlobalState>& current = GlobalState();
    if (previousGlobalState->is_equal_to(*current)) return;
    sendGlobalState = true;
    const SessionModeEnum was = previousGlobalState->SessionMode();
    const SessionModeEnum now = current->SessionMode();
    const bool gameEnded = was != SessionModeEnum::menu && now == SessionModeEnum::menu;
    // A session can follow another without passing through the menu. Going from gameplay in
    // session 4 to gameplay in session 5 counts as replaced here and as a new game below; going
    // from 5 to 4 counts as replaced only.
    const bool gameReplaced =
        was != SessionModeEnum::menu && now != SessionModeEnum::menu && previousGlobalState->SessionId() != current->SessionId();
    if (gameEnded || gameReplaced) {
        // Resets the slots of all machines, not just the local ones, so that a pause left from the
        // old game cannot hold the next.
        for (const auto& slot : all_internal_player_slots()->slotArray)
            if (slot) slot->gameplayStatus = GameplayStatusEnum::running;
        broadcast_all_player_slots();
    }
    const bool newGame = now == SessionModeEnum::gameplay &&
                         (was != SessionModeEnum::gameplay || current->SessionId() > previousGlobalState->SessionId());
    // Only clients start the game here; the host has already done so in
    // master_start_gameplay_session.
    if (newGame && IsClient()) {
        try {
            init_game_states();
        } catch (const std::exception& error) {
            // The host's state names a game that cannot start here: the
            // session ends instead of the tick.
            utils::log_write_line("online", std::string("The host's game cannot start: ") + error.what(),
                                  utils::LogImportanceEnum::error);
            quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::machineHasTimedout, get_host_machine_id()));
            // Leaves before the copy is refreshed and before a replay record is begun for a game
            // that did not start.
            return;
        }
        start_replay_record();
    }
    reflection::deep_copy(type_of<MetaGameGlobalState>(), box(current), box(previousGlobalState));
}

void set_new_metagame_global_state(std::shared_ptr<MetaGameGlobalState> state)
{
    // A state equal to the current one is ignored, so repeats have no effect. A null state skips
    // the comparison and is left to replace_global_state to judge.
    if (state && GlobalState()->is_equal_to(*state)) return;
    // A refused state ends the session only on a machine that is not the master.
    if (replace_global_state(std::move(state)) || IsMaster()) return;
    // The menus follow the host's state: one they cannot follow ends the
    // session here, as a host that stopped answering would.
    quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::machineHasTimedout, get_host_machine_id()));
}

void master_start_gameplay_session()
{
    const std::shared_ptr<MetaGameGlobalState>& state = GlobalState();
    state->set_SessionMode(SessionModeEnum::gameplay);
    if (program::config && program::config->trainingConfig)
        state->trainingConfig = reflection::deep_clone(program::config->trainingConfig);
    // The raised id is what tells clients of a new game even when they are still in gameplay: 7
    // becomes 8, and 8 > 7 starts it. Mode, training configuration and id must be set before
    // start_replay_record, which clones the state.
    state->set_SessionId(state->SessionId() + 1);
    init_game_states();
    start_replay_record();
}

SessionModeEnum CurrentSessionMode()
{
    return GlobalState()->SessionMode();
}

bool IsInMainMenus()
{
    return CurrentSessionMode() == SessionModeEnum::menu;
}

bool IsInGameSession()
{
    return CurrentSessionMode() != SessionModeEnum::menu;
}

int64_t Ping()
{
    const Lockstep& steps = lockstep();
    // Gives 0 whenever there is nothing to measure from: offline, no record, no online frame yet,
    // or a record without a positive counter frequency.
    if (IsOffline() || !steps.replay || steps.replay->onlineFrameList.Count() == 0 || steps.replay->stopwatchFrequency <= 0)
        return 0;
    const List<OnlineFrame_s>& frames = steps.replay->onlineFrameList;
    return steps.ping_in_ms(frames[frames.Count() - 1]);
}

void start_replay_record()
{
    // During playback the loaded replay must stay in place, as it supplies the inputs.
    if (isReplayPlayback) return;
    utils::log_write_line("[online]", "start_replay_record " + std::to_string(GlobalState()->SessionId()),
                          utils::LogImportanceEnum::info);
    auto replay = std::make_shared<ReplayData>();
    replay->globalMode = GlobalMode();
    replay->globalState = reflection::deep_clone(GlobalState());
    // Counter readings differ in scale between machines, so the record keeps the frequency needed
    // to turn them into time.
    replay->stopwatchFrequency = platform::performance_counter().frequency;
    replay->svnRevision = String(utils::get_version_identifier(" ", std::nullopt));
    lockstep().replay = std::move(replay);
}

void record_replay_frame(const FrameInputs& inputs)
{
    if (!lockstep().replay || isReplayPlayback) return;
    record_replay_inputs(*lockstep().replay, inputs, get_player_count(false));
}

void online_add_replay_frame(int32_t playerId, int32_t frame, PlayerFrameInputs_s input)
{
    add_replay_input(*lockstep().replay, playerId, frame, input);
    const std::shared_ptr<PlayerSlot> view = get_player_slot(playerId);
    if (MachineContext* context = view ? get_machine_context(view->MachineId()) : nullptr) context->noPacketReceivedDuration = 0;
}

std::shared_ptr<ReplayData> CurrentOrLastReplay()
{
    return lockstep().replay;
}

bool IsReplayPlayback()
{
    return isReplayPlayback;
}

void start_replay_playback(const std::shared_ptr<ReplayData>& replay)
{
    // Playback inputs are fed only in step_offline, hence the offline condition. All checks come
    // before the first change, so a rejected replay leaves the current state and record alone.
    if (!IsOffline()) throw InvalidOperationException("A replay plays back offline only.");
    if (!replay || !replay->globalState) throw ArgumentException("The replay holds no meta-game state.", "replay");
    // A replay file is outside data: its state is checked as a received one.
    if (const auto refusal = check_received_state(*replay->globalState))
        throw ArgumentException("The replay's meta-game state cannot be played: " + *refusal, "replay");
    // The game works on a clone, which keeps later state changes out of the replay's own starting
    // state.
    set_GlobalState(reflection::deep_clone(replay->globalState));
    lockstep().replay = replay;
    init_game_states();
    // Set last, so that an exception while the game is being created does not leave playback
    // switched on.
    isReplayPlayback = true;
}

std::array<bool, replayPlayerCount> slots_with_controller()
{
    // Entries beyond maxPlayerCount, if the record has room for more players, stay false.
    std::array<bool, replayPlayerCount> result{};
    for (int32_t i = 0; i < maxPlayerCount; ++i) result[static_cast<size_t>(i)] = player_slot_view(i).IsAssigned();
    return result;
}

void delayed_execute(const PlayerInputContextArrayMessage& message, MachineId_s sender)
{
    // Inputs from another lobby or an earlier session are dropped silently: they can arrive late
    // in normal play, and their frame numbers would be mistaken for frames of the current game.
    if (!(message.messageSenderLobby == platform::get_current_lobby()) || message.sessionId != GlobalState()->SessionId() ||
        !lockstep().replay)
        return;
    // Frames no game could need yet would only grow the store (and the walk
    // down from its largest frame every tick).
    const OnlineFrame_s& counters = lockstep().currentFrame;
    if (!lockstep_timing::within_lockstep_window(message.firstFrameId, message.inputArray.Count(), counters.sentFrame,
                                                 counters.receivedAllInputsFrame)) {
        if (platform::take_drop_line(sender.machineId, "inputs beyond the lockstep window"))
            utils::log_write_line("online",
                                  "Dropped PlayerInputContextArrayMessage from " + sender.ToString() +
                                      ": inputs beyond the lockstep window: frames from " + std::to_string(message.firstFrameId) +
                                      " at send frame " + std::to_string(counters.sentFrame),
                                  utils::LogImportanceEnum::error);
        return;
    }
    // An exception from storing the inputs ends the session with the sender rather than escaping
    // into the tick.
    try {
        lockstep().store_received(message.playerId, message.firstFrameId, message.inputArray, message.sentTimestamp,
                                  message.receivedTimestamp);
    } catch (const std::exception& error) {
        utils::log_write_line("online", std::string(error.what()) + " Ending the session with " + sender.ToString(),
                              utils::LogImportanceEnum::error);
        quit_lobby_and_reset(std::make_shared<ResetGameInfo>(ResetGameInfo::ReasonEnum::machineHasTimedout, sender));
        return;
    }
    // The silence counter restarts only after inputs were stored, so dropped messages do not keep
    // a machine alive here. The machine is found through the player's slot.
    const std::shared_ptr<PlayerSlot> view = get_player_slot(message.playerId);
    if (MachineContext* context = view ? get_machine_context(view->MachineId()) : nullptr) context->noPacketReceivedDuration = 0;
}

void count_tick_without_input()
{
    lockstep().count_tick_without_input();
}

}  // namespace online
