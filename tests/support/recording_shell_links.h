/*
 * Stands in for the shell links while the program runs its tick. Methods that act append an entry
 * to one shared list through note(), so a test can check both which links were used and in what
 * order. Plain queries answer from public fields that the test sets beforehand, and most of them
 * leave no entry. Text look-ups and graph labels go to containers of their own. A test calls
 * install() first, sets the answers, runs the code under test and then reads the recordings.
 */
#pragma once
// Test double of the program's links to its neighbouring subsystems
// (program::ShellLinks): every call is recorded with the tick's progress
// marker at the moment of the call, and the answers are set by the test.
// install() puts a fresh double in place and returns it; the program owns it.

#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/utils_checks.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingShellLinks final : public program::ShellLinks {
public:
    // One recorded call. Some methods add their arguments to the name after a space, so the text
    // to compare with may be "handle_hot_keys 2" rather than the bare method name.
    struct Call {
        std::string name;
        int32_t marker;  // the tick's last marker when the call came
    };

    // The reference is taken before the pointer is moved away. It stays good because moving a
    // unique_ptr does not move the object, but only for as long as the program keeps these links
    // installed.
    static RecordingShellLinks& install()
    {
        auto links = std::make_unique<RecordingShellLinks>();
        RecordingShellLinks& result = *links;
        program::install_shell_links(std::move(links));
        return result;
    }

    std::vector<Call> calls;
    // Drops the markers, for tests that care about the order of calls and not about where in the
    // tick they came. The result is a copy, so later calls do not show up in it.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Call& call : calls) result.push_back(call.name);
        return result;
    }

    // Answers for the session queries. The defaults describe a master outside gameplay, neither
    // connecting nor paused, with no end of session asked for.
    bool inGameplay = false;
    bool master = true;
    bool connecting = false;
    bool paused = false;
    bool wantPause = false;
    program::EndSessionEnum endSession = program::EndSessionEnum::none;

    bool in_gameplay() const override { return inGameplay; }
    bool is_master() const override { return master; }
    void initialize_online() override { note("initialize_online"); }
    void set_online4P_enabled(bool) override { note("set_online4P_enabled"); }
    void shutdown_online() override { note("shutdown_online"); }
    void receive_state_changes() override { note("receive_state_changes"); }
    // The comma operator records the call and then yields false, so a reset is never reported as
    // handled.
    bool handle_online_reset() override { return note("handle_online_reset"), false; }
    // Neither argument is recorded here; a test can see that the call came, but not with which
    // values.
    void follow_host(bool, int32_t) override { note("follow_host"); }
    bool is_connecting_to_lobby() const override { return connecting; }
    bool online_paused() const override { return paused; }
    void start_pause() override { note("start_pause"); }
    void send_inputs_and_update_game_state() override { note("send_inputs_and_update_game_state"); }
    void poll_input(bool) override { note("poll_input"); }
    // Unlike online_paused(), this query is recorded, so a test can also check when in the tick it
    // was asked.
    bool pause_wanted() override { return note("pause_wanted"), wantPause; }
    void collect_local_inputs() override { note("collect_local_inputs"); }
    void copy_control_options() override { note("copy_control_options"); }
    void handle_hot_keys(int32_t controller) override { note("handle_hot_keys " + std::to_string(controller)); }
    program::GameDumpKeyEnum dumpKey = program::GameDumpKeyEnum::none;
    program::GameDumpKeyEnum struck_game_dump_key() const override { return dumpKey; }
    int32_t padOfPlayer = -1;
    // The player asked for goes into the entry, but the answer is the same for every player: -1
    // until the test sets padOfPlayer.
    int32_t pad_of_local_player(int32_t playerIndex) const override
    {
        note("pad_of_local_player " + std::to_string(playerIndex));
        return padOfPlayer;
    }
    void handle_music_user_cue(int32_t cue) override { note("handle_music_user_cue " + std::to_string(cue)); }
    program::EndSessionEnum end_session() const override { return endSession; }
    void game_mode_on_game_over() override { note("game_mode_on_game_over"); }
    void game_mode_on_next() override { note("game_mode_on_next"); }
    void reset_game_at_start() override { note("reset_game_at_start"); }
    void continue_after_loading() override { note("continue_after_loading"); }
    void start_sound_engine() override { note("start_sound_engine"); }
    void destroy_sound_engine() override { note("destroy_sound_engine"); }
    void post_event(const std::string& name) override { note("post_event " + name); }
    void update_listener_in_game() override { note("update_listener_in_game"); }
    void update_combo_intensity() override { note("update_combo_intensity"); }
    void update_danger_and_held_weapon() override { note("update_danger_and_held_weapon"); }
    void update_sound_out_of_game() override { note("update_sound_out_of_game"); }
    void update_audio_and_rumble() override { note("update_audio_and_rumble"); }
    void init_online_services() override { note("init_online_services"); }
    void shutdown_store() override { note("shutdown_store"); }
    // Gives made-up texts that still show which key was asked for. Keys starting with HUD_NETWORK_
    // or ONLINE_PLAYER_ get a " {0}" placeholder, so a value formatted into them stays visible:
    // "HUD_NETWORK_X" gives "HUD_NETWORK_X {0}". Other keys get a star in front, so "OK" gives
    // "*OK".
    String get_string(const String& key) override
    {
        const std::string text = key.str();
        // operator[] starts a new key at 0, so the first look-up counts as 1. Look-ups are counted
        // here and not in calls, which keeps them out of the call order.
        ++stringLookUps[text];
        if (text == "GAME_TITLE") return String("Kexorin 4");
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        if (text.rfind("HUD_NETWORK_", 0) == 0 || text.rfind("ONLINE_PLAYER_", 0) == 0) return String(text + " {0}");
        return String("*" + text);
    }

    // Drawing: the frame-rate GUI's graph area and what the online frames hold.
    bool online = false;
    bool refreshingLobbyList = false;
    // Handed back by update_frame_rate_gui(); left empty, it tells the caller that there is no
    // graph area.
    std::optional<Rect_s> graphArea;
    std::vector<program::RemoteSlotState> remoteSlots;
    std::vector<stat_graphs::OnlineFrameStats> onlineFrames;
    std::map<std::string, int32_t> stringLookUps;
    struct Label {
        std::string text;
        Color_s color;
    };
    std::vector<Label> labels;

    bool is_online() const override { return online; }
    // std::to_string writes floats with six decimals, so 0.5 and 1 are recorded as "draw_gameplay
    // 0.500000 1.000000". Expected names must be spelled that way.
    void draw_gameplay(float elapsed, float effectElapsed) override
    {
        note("draw_gameplay " + std::to_string(elapsed) + " " + std::to_string(effectElapsed));
    }
    void setup_main_render_target() override { note("setup_main_render_target"); }
    void start_gameplay_view(bool newSession) override
    {
        note(std::string("start_gameplay_view ") + (newSession ? "new" : "same"));
    }
    void clear_current_game_state() override { note("clear_current_game_state"); }
    void draw_main_render_target_on_back_buffer() override { note("draw_main_render_target_on_back_buffer"); }
    void draw_main_menu_background() override { note("draw_main_menu_background"); }
    void draw_loading_overlay(program::LoadingOverlayEnum shown) override
    {
        // Any value other than loading is recorded as waiting.
        note(shown == program::LoadingOverlayEnum::loading ? "draw_loading_overlay loading" : "draw_loading_overlay waiting");
    }
    void drop_loading_overlay() override { note("drop_loading_overlay"); }
    bool is_refreshing_lobby_list() const override { return refreshingLobbyList; }
    void draw_connecting_overlay() override { note("draw_connecting_overlay"); }
    std::optional<Rect_s> update_frame_rate_gui(const std::string& hidden, const std::string& graph) override
    {
        note("update_frame_rate_gui " + hidden + " " + graph);
        return graphArea;
    }
    // Labels are kept apart from calls, in the order shown; their position is dropped.
    void show_graph_label(const std::string& text, Color_s color, Vec2) override { labels.push_back({text, color}); }
    void draw_frame_rate_gui() override { note("draw_frame_rate_gui"); }
    std::vector<program::RemoteSlotState> remote_player_slots() const override { return remoteSlots; }
    void draw_info_box(const std::string& text) override { note("draw_info_box " + text); }
    // Follows the size of onlineFrames, so a test only fills that vector and the count agrees with
    // it.
    int32_t recorded_online_frame_count() const override { return static_cast<int32_t>(onlineFrames.size()); }
    // The frame must lie from 0 to the recorded count minus 1, since the index is not checked.
    stat_graphs::OnlineFrameStats recorded_online_frame(int32_t frame) const override
    {
        return onlineFrames[static_cast<size_t>(frame)];
    }

private:
    // Const because const queries such as pad_of_local_player() record too; the cast below is what
    // lets them append to calls.
    void note(const std::string& name) const
    {
        // Stays 0 when no marker has been stored under the tick's key, for instance when a link is
        // called before any tick has run.
        int32_t marker = 0;
        utils::lineNumberByFile.TryGetValue(program::tickMarkerKey, marker);
        const_cast<RecordingShellLinks*>(this)->calls.push_back({name, marker});
    }
};
