#pragma once
// ShellLinks: the calls that the program's start-up, logic tick and screen
// stacks make into subsystems that sit beside them: the meta-game state and
// the online session, input, the running game and its game mode, the sound
// engine, the store client and localised text. The program reaches each of
// them only through this one table, installed at start-up (install_shell_links).
//
// The base class answers for the subsystems that have landed (the meta-game
// state, the player slots, input, the store client the environment chooses:
// none, so offline, by default; the sound engine through the audio layer and
// the rumble mixer; the online session: the per-tick receive and resets,
// pause, the lockstep step, the first game reset, the recorded online frames)
// and, for the others, as an offline machine outside any game: every such
// answer is the one the offline rules of those subsystems give (game state not
// ended, no decor). Text comes from the localisation tables (main_text.h).
//
// Threads: the main thread only, like the tick.

#include "_VuvoViduVer/MetaGame/shell/info_box_text.h"
#include "_VuvoViduVer/MetaGame/shell/stat_graphs.h"
#include "core/color.h"
#include "core/rect.h"
#include "core/string.h"
#include "core/vec2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ViewScene;

namespace program {

// Which node of the loading overlay shows.
enum class LoadingOverlayEnum : int32_t { loading, waitingForPlayers };

// The game-dump hot key struck in this tick, if any.
enum class GameDumpKeyEnum : int32_t { none, dump, dumpWithSystemInfo };

// How the confirmed game state says the game ended.
enum class EndSessionEnum : int32_t { none, gameOver, success, other };

class ShellLinks {
public:
    virtual ~ShellLinks() = default;

    // Meta-game state and online session.
    virtual bool in_gameplay() const;
    virtual int32_t session_id() const;
    virtual bool is_master() const;
    virtual bool is_online() const;
    virtual void initialize_online();
    // The meta-game configuration's switch for four online players.
    virtual void set_online4P_enabled(bool enabled);
    virtual void shutdown_online();
    virtual void receive_state_changes();
    // When the online layer asks for a reset: back to the main menu, and the
    // reason's message box; false when none was asked for.
    virtual bool handle_online_reset();
    // On a client: leave or enter the game and mirror the host's menu (so
    // far the main menu and its set-up screens: the wait-for-host box).
    virtual void follow_host(bool wasInGameplay, int32_t sessionIdAtStart);
    virtual bool is_connecting_to_lobby() const;
    virtual bool online_paused() const;
    // Online pause and a new pause menu on the pause stack.
    virtual void start_pause();
    virtual void send_inputs_and_update_game_state();
    // Every player slot with a controller has finished the current menu:
    // its player's menuIdFinished is the meta-game state's menuId.
    virtual bool all_players_finished_menu() const;
    // The local players have finished the current menu (their menuIdFinished
    // becomes the menuId; the session sends it to the other machines).
    virtual void set_local_menu_finished();

    // Input.
    virtual void poll_input(bool windowActive);
    // The pause action, the platform's focus rule or a lost controller.
    virtual bool pause_wanted();
    // Free training's change-view action: placement off and the mode's retry.
    // True when it restarted the run (this tick then collects no inputs).
    virtual bool restart_free_training();
    // This tick's gameplay input of each local player, cleared first, into
    // the online layer's local records (online::collect_local_inputs).
    virtual void collect_local_inputs();
    virtual void copy_control_options();
    // The hot keys of one controller (0 to 4): the keyboard's (Alt+Enter)
    // switch full screen, write the setting and hand it to the window, in
    // the keyboard controller's turn. This platform has no console window.
    virtual void handle_hot_keys(int32_t controllerId);
    // The game-dump hot key (input::is_create_game_dump_just_pressed; this
    // platform has no key for a dump with system information).
    virtual GameDumpKeyEnum struck_game_dump_key() const;
    // The pad of a player slot when the slot plays on this machine, else -1;
    // the rumble mixer asks it.
    virtual int32_t pad_of_local_player(int32_t playerIndex) const;

    // The running game and its mode.
    // How the confirmed game state ended, none outside a game.
    virtual EndSessionEnum end_session() const;
    // The session's game mode's request_game_over / request_next (nothing
    // without a mode).
    virtual void game_mode_on_game_over();
    virtual void game_mode_on_next();
    // The first reset of the game (only quitLobby), which opens the intro videos.
    virtual void reset_game_at_start();
    // After a loading screen: the game mode's on_next, or without a game
    // mode the intro videos again.
    virtual void continue_after_loading();

    // Sound and rumble. Starting: the engine on the data folder, the global
    // assets' core and secondary banks, "Play_Music" on the global object.
    virtual void start_sound_engine();
    virtual void destroy_sound_engine();
    // On the global sound object.
    virtual void post_event(const std::string& eventName);
    // A music user cue for the current decor (handle_music_event); nothing
    // without a view or a decor.
    virtual void handle_music_user_cue(int32_t userCueId);
    // In a game: the music state, the listener and the emitters' places.
    virtual void update_listener_in_game() {}
    virtual void update_combo_intensity() {}
    // Reads the players' lives: "NumberPlayers", "Danger", "DangerAmount",
    // and the held weapon's sound.
    virtual void update_danger_and_held_weapon() {}
    // Outside a game: listener at the origin, combo and danger off, the held
    // weapon's event state off and forgotten.
    virtual void update_sound_out_of_game();
    // The volume settings, the music events and the engine; then the rumble mixer.
    virtual void update_audio_and_rumble();

    // Store client: the one the environment chooses (offline by default).
    virtual void init_online_services();
    virtual void shutdown_store();

    // Drawing: the gameplay view (each call makes the confirmed game state the
    // facade's current state while it needs one). By default a game frame
    // draws the running game's scene (the game facade's current state; none:
    // nothing), a menu frame begins in the view's main target, and every
    // frame ends presented by the view.
    virtual ViewScene* gameplay_scene();
    // The gameplay view's session start (its HUD, effects and particles
    // reset, the decor set up), with the scene of the current game state.
    virtual void start_gameplay_view(bool newSession);
    virtual void draw_gameplay(float elapsedSeconds, float effectElapsedSeconds);
    virtual void setup_main_render_target();
    virtual void clear_current_game_state() {}
    virtual void draw_main_render_target_on_back_buffer();
    // Drawing: the GUI overlays, each the kept tree of a layout of the
    // global assets. The menus' background, under the main-menu stack.
    virtual void draw_main_menu_background();
    // The loading overlay with its node "loading_indicator" or
    // "waiting_for_players" shown and the other hidden.
    virtual void draw_loading_overlay(LoadingOverlayEnum shown);
    // Drops the loading overlay's tree: the next use builds it afresh.
    virtual void drop_loading_overlay();
    virtual bool is_refreshing_lobby_list() const;
    virtual void draw_connecting_overlay();
    // Updates the frame-rate GUI with its node `hiddenNode` hidden and gives
    // the area of its node `graphNode` (position minus anchor times size) in
    // the 1920 x 1080 GUI space; none without the GUI.
    virtual std::optional<Rect_s> update_frame_rate_gui(const std::string& hiddenNode, const std::string& graphNode);
    // Shows a text in the frame-rate GUI's node "PING", colour override on,
    // moved by `offset` times the node's size.
    virtual void show_graph_label(const std::string& /*text*/, Color_s /*color*/, Vec2 /*offset*/) {}
    // Draws the frame-rate GUI as the last update left it (nothing before one).
    virtual void draw_frame_rate_gui();
    // The remote player slots in slot order, for the information box: the
    // assigned slots another machine plays.
    virtual std::vector<RemoteSlotState> remote_player_slots() const;
    // Puts the text into the GUI context's message-box text and draws the
    // global assets' info box over the game (nothing before the root
    // content is loaded).
    virtual void draw_info_box(const std::string& text);
    // The online frames of the replay being recorded.
    virtual int32_t recorded_online_frame_count() const;
    virtual stat_graphs::OnlineFrameStats recorded_online_frame(int32_t frame) const;

    // Localised text (main_::get_string: "*" + key for an absent key).
    virtual String get_string(const String& key);
};

ShellLinks& shell();
void install_shell_links(std::unique_ptr<ShellLinks> links);

}  // namespace program
