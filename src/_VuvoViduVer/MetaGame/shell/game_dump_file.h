#pragma once
// game_dump: fills a GameDump from the live program and writes it into the
// save folder as "gamedump_<scheme>.GameDump" (dump_file_names.h; "CRASH_"
// when an error message is given).
//
// Filling: the version, the date ("yy MMM dd-HH mm ss"), the error message,
// the platform, the settings, the save game, the profiler session and what
// `readers.session` gives, then guarded groups: an error inside a group adds
// one line to gameDumpErrorList (the group's label, the error's type, " ",
// its message) and the filling goes on; an error anywhere else adds a line
// labelled "fill " and ends the filling. The dump is written with whatever
// was filled.
//
// Privacy: the dump holds only what its record names: of the working
// directory, the names of the files directly in it; the system information
// only when asked for. It is written into the save folder and never sent,
// under a new name each time, whole or not at all
// (utils::create_file_atomically).
//
// Threads: a crash on another thread fills only the version, the date, the
// error, the log and the environment (the rest belongs to the main thread,
// which may be changing it) and says so in a "fill " line.

#include "_VuvoViduVer/MetaGame/shell/game_dump.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game_dump {

// The class names (without namespaces) of the screens of program::mainMenu
// and program::pauseMenu, bottom first.
void stack_screen_names(const List<String>& mainMenu, const List<String>& pauseMenu);

// The session's view of slot 0 to 3 (online::get_player_slot).
std::shared_ptr<online::PlayerSlot> session_player_slot(int32_t slot);

// What the dump reads of the online session, the screens and the simulation
// beyond what it takes itself (the meta-game state, the lobby state, this
// machine's id and the online role); each part of the program installs its
// reader at start-up. A reader that is not installed leaves its members as a
// new dump has them.
struct Readers {
    // The replay being recorded, the three game states, the score-integrity
    // flag and the view's decor instance; may overwrite what the dump took.
    std::function<void(GameDump& dump)> session;
    // The view of slot 0 to 3; the session's unless replaced.
    std::function<std::shared_ptr<online::PlayerSlot>(int32_t slot)> playerSlot = session_player_slot;
    // The type names of the screens of the main-menu and pause stacks, bottom
    // first; the program's own stacks unless replaced.
    std::function<void(const List<String>& mainMenu, const List<String>& pauseMenu)> screenNames = stack_screen_names;
    std::function<std::shared_ptr<SurvivalCampaign>()> survivalCampaign;
};
extern Readers readers;

std::shared_ptr<GameDump> fill(const std::optional<std::string>& errorMessage, bool withSystemInfo);

struct WriteResult {
    bool written = false;
    std::string path;   // the path written, or tried
    std::string error;  // why it was not written
};
WriteResult write_to_file(const std::optional<std::string>& errorMessage, bool withSystemInfo);

// The game-dump key: writes a dump without error message and shows where it
// went, or why it failed, in the information box "Game Dump".
void write_on_request(bool withSystemInfo);

}  // namespace game_dump
