#pragma once
// The program's way into and out of a game, and back to the front end.
//
// start_gameplay_session: leaves any session first (its replay saved); on the
// master seeds the game (randomSeed from gameSeedSource: the low 32 bits of
// the system tick count unless replaced, as tests do to replay a game), clears the menu, counts a menu change and lets the online session
// start the game (session mode gameplay, session id, replay recording).
//
// exit_gameplay_session: saves the replay, empties the pause stack,
// withdraws the many-textures-a-frame permission, on the master sets the
// session mode to menu, posts "end_decor" and unregisters the sound engine's
// inactive objects; with notifyMainMenu the top screen of the main menu
// regains the focus.
//
// reset_game: the hard way back (optionally leaving the lobby): both stacks
// emptied, any online pause ended, "end_decor" posted, optionally the save
// game and settings read again, a fresh meta-game state in the menus, and one
// new screen: the title (reloadSaveAndConfig or goToTitle), else the main
// menu (goToMainMenu), else the intro videos.
//
// assign_character_and_init: on the master only, a player entry for a
// playable character (IndexOutOfRangeException for an index outside the
// player array or the playable characters).
//
// start_replay: offline, plays a replay file back (a missing file raises
// FileNotFoundException; one that does not read, FormatException naming it,
// and so does one that is no regular file or is larger than any replay, which
// is refused unread: core/regular_file.h).
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "schema/replay_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace program {

extern std::function<int32_t()> gameSeedSource;

void start_gameplay_session();
void exit_gameplay_session(bool notifyMainMenu);
void reset_game(bool goToMainMenu, bool quitLobby, bool reloadSaveAndConfig, bool goToTitle);
void assign_character_and_init(int32_t playerId, int32_t playableIndex, int32_t palette);
void add_main_menu_screen(std::shared_ptr<GameScreen> screen);
void pop_screen();
float get_CurrentMenuMainAnimationCursor();
List<online::OnlineFrame_s> get_OnlineFrameList();
bool get_ShouldSaveReplays();
void start_replay(const std::string& path);
// What the replay saving reads: the record, its confirmed frames, playback.
void install_replay_recording_link();

}  // namespace program
