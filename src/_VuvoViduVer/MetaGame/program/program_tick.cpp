#include "_VuvoViduVer/MetaGame/program/program_tick.h"

#include "_VuvoViduVer/MetaGame/shell/game_dump_file.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/exceptions.h"
#include "core/utils_checks.h"
#include "platform/main_loop.h"
#include "framework/xna_host.h"

#include <string>

namespace program {

namespace {

constexpr int32_t controllerCount = 5;  // pads 0 to 3 and the keyboard

// The tick's marker in utils::lineNumberByFile. A tick marks some fifteen
// times, and hashing the key for each cost 2,000 instructions a tick: the
// entry is found when the tick starts and then written in place. A key
// another file records for the first time moves the entries only as it
// raises their count, and the entry is then found again (only tests clear
// the record, between ticks; a tick finds its entry anew at its start).
class TickMarker {
public:
    void start(int32_t line)
    {
        // One key for the life of the process: a tick allocates nothing for it.
        static const std::string key = tickMarkerKey;
        utils::rec_line_number(key, line);
        _line = &utils::lineNumberByFile[key];
        _entries = utils::lineNumberByFile.Count();
    }
    void mark(int32_t line)
    {
        if (utils::lineNumberByFile.Count() != _entries) return start(line);
        *_line = line;
    }

private:
    int32_t* _line = nullptr;
    int32_t _entries = -1;
};

TickMarker tickMarker;

void mark(int32_t line)
{
    tickMarker.mark(line);
}

// In a game: the pause stack, or what starts a pause, or this machine's inputs.
void update_game_regime(ShellLinks& links)
{
    if (!pauseMenu.IsEmpty()) {
        mark(242);
        pauseMenu.update();
        return;
    }
    mark(255);
    if (links.pause_wanted()) {
        links.start_pause();
        return;
    }
    if (links.restart_free_training()) return;
    mark(302);
    links.collect_local_inputs();
}

// On the master, an ended game goes to the game mode; true when it did,
// which ends the tick.
bool hand_over_ended_game(ShellLinks& links)
{
    if (!links.is_master()) return false;
    const EndSessionEnum end = links.end_session();
    if (end == EndSessionEnum::none) return false;
    links.post_event("end_decor");
    switch (end) {
    case EndSessionEnum::gameOver: links.game_mode_on_game_over(); break;
    case EndSessionEnum::success: links.game_mode_on_next(); break;
    default: throw Exception("Unexpected end of session.");
    }
    return true;
}

void update_sound(ShellLinks& links, bool inGameplay)
{
    if (!inGameplay) {
        mark(482);
        links.update_sound_out_of_game();
        return;
    }
    links.update_listener_in_game();
    mark(416);
    links.update_combo_intensity();
    mark(435);
    links.update_danger_and_held_weapon();
    mark(456);
}

// Writes a dump without error message and shows where it went.
void handle_game_dump_key(const ShellLinks& links)
{
    switch (links.struck_game_dump_key()) {
    case GameDumpKeyEnum::none: return;
    case GameDumpKeyEnum::dump: game_dump::write_on_request(false); return;
    case GameDumpKeyEnum::dumpWithSystemInfo: game_dump::write_on_request(true); return;
    }
}

}  // namespace

void update()
{
    platform::main_loop_update(do_update);
}

void do_update()
{
    ShellLinks& links = shell();
    tickMarker.start(74);
    const bool wasInGameplay = links.in_gameplay();
    const int32_t sessionIdAtStart = links.session_id();
    links.receive_state_changes();
    mark(102);
    links.handle_online_reset();
    mark(109);
    if (!links.is_master()) {
        mark(156);
        links.follow_host(wasInGameplay, sessionIdAtStart);
    }

    links.poll_input(xna::get_MainWindowIsActive());
    const bool connecting = links.is_connecting_to_lobby();
    if (wasConnectingLastFrame && !connecting) {
        if (const std::shared_ptr<GameScreen> top = mainMenu.TopScreen()) top->on_connection_failed();
    }
    wasConnectingLastFrame = connecting;

    if (!connecting) {
        if (links.in_gameplay()) {
            update_game_regime(links);
            if (hand_over_ended_game(links)) return;
        } else {
            mark(242);
            mainMenu.update();
        }
    }

    mark(362);
    links.copy_control_options();
    links.send_inputs_and_update_game_state();
    mark(403);
    update_sound(links, links.in_gameplay());
    links.update_audio_and_rumble();

    const bool paused = links.online_paused();
    if (wasPaused && !paused) links.post_event("InGame_UnPause");
    wasPaused = paused;

    for (int32_t controller = 0; controller < controllerCount; ++controller) {
        mark(511);
        links.handle_hot_keys(controller);
    }
    handle_game_dump_key(links);
    set_window_title();
}

}  // namespace program
