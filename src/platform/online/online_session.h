#pragma once
// The session's game: the one game state it steps, the replay being
// recorded, the lockstep exchange, the pause and the meta-game state's
// change check. Every game, offline too, is stepped and recorded here.
//
// send_inputs_and_global_state_changes_and_update_game_state (once per
// logic tick): a host broadcasts a changed meta-game state; then, when a game
// exists, no player is paused and both the previous and the current
// meta-game state are in gameplay, update_simulation: offline one step with
// this tick's local inputs (appended to the replay first); online the
// lockstep tick (lockstep.h) with one input message per local player.
//
// A peer whose inputs contradict what is stored (or leave a hole) ends the
// session: the error is logged, nothing of it is stored, and
// quit_lobby_and_reset names that machine with machineHasTimedout.
//
// Replay playback (start_replay_playback) steps a recorded game offline:
// the record's meta-game state becomes the session's, and each step's
// inputs are the record's inputs of that frame; it ends with the record.
//
// Threads: the main thread.

#include "platform/online/lockstep.h"
#include "platform/online/online_messages.h"
#include "schema/meta_game_global_state.h"
#include "schema/replay_data.h"

#include <cstdint>
#include <memory>

namespace online {

// The process's lockstep (game, replay, counters).
Lockstep& lockstep();

void set_local_player_inputs(int32_t playerId, com_to_meta_game::PlayerFrameInputs_s inputs);
void send_inputs_and_global_state_changes_and_update_game_state();
void update_simulation(bool unused = false);

void start_pause();
bool end_pause();
bool IsPaused();

void init_game_states();
void nullify_game_states();
// The game stepped and drawn; none outside a game.
std::shared_ptr<SteppedGame> ConfirmedState();
std::shared_ptr<SteppedGame> DisplayedState();

void handle_global_state_change();
// A state received from the host: nothing when it equals the current one;
// otherwise it replaces it if it passes the check (replace_global_state); a
// refused one is logged and dropped, and a client then leaves the lobby
// (machineHasTimedout naming the host).
void set_new_metagame_global_state(std::shared_ptr<MetaGameGlobalState> state);
void master_start_gameplay_session();
online::SessionModeEnum CurrentSessionMode();
bool IsInMainMenus();
bool IsInGameSession();
int64_t Ping();

// Replay recording.
void start_replay_record();
void record_replay_frame(const FrameInputs& inputs);
void online_add_replay_frame(int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s input);
std::shared_ptr<ReplayData> CurrentOrLastReplay();
bool IsReplayPlayback();
// Offline only: plays the record (raises InvalidOperationException online;
// ArgumentException for a replay without a meta-game state or with one that
// fails check_received_state).
void start_replay_playback(const std::shared_ptr<ReplayData>& replay);
// The slots with a controller now, for ConfirmedFrameCount.
std::array<bool, replayPlayerCount> slots_with_controller();

// Storing a peer's inputs: delayed part of an input message (after the
// sender checks of the message loop). Inputs past what the lockstep window
// can need (lockstep_timing::within_lockstep_window) are dropped with a
// paced line, stored nothing.
void delayed_execute(const PlayerInputContextArrayMessage& message, MachineId_s sender);
// A tick of a running online game without input (the per-tick receive).
void count_tick_without_input();

}  // namespace online
