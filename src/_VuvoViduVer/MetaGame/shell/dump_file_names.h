#pragma once
// The one name scheme of the diagnostic files in the save folder (game dumps,
// replays; crash reports only take the date): prefix, version identifier,
// "CRASH_" on a crash, online role, player count, game mode, local date and
// time, then the file's ending. Two files made in the same second never share
// a name: the final name (ending included) is checked, and "_2", "_3", ... is
// added after the date while it exists.
//
// What the name says of the running game comes from dumpNameContextHandler,
// which the program points at the online session and the game mode at
// start-up; until then the name says nothing of a game.
//
// Threads: any, as long as the handler may be called there (the crash report
// of a worker thread asks it for nothing; see crash_report.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace program {

enum class RecordingRole { offline, host, client };

struct LevelTestName {
    std::string levelPath;
};
struct RunName {
    std::string mode;  // "story", "challenge" or "arcade"
    int32_t tierId = 0;
    int32_t stageId = 0;
    std::string difficultyName;  // localised
};
struct VersusName {
    int32_t arenaId = 0;
};
using GameModeName = std::variant<std::monostate, LevelTestName, RunName, VersusName>;

struct DumpNameContext {
    std::optional<RecordingRole> recordingRole;  // none: no replay is being recorded
    std::optional<int32_t> playerCount;          // none: no meta-game state
    GameModeName gameMode;
};

extern std::function<DumpNameContext()> dumpNameContextHandler;

// The save-folder path of prefix followed by the scheme and ending.
std::string get_dump_standard_path(const std::string& prefix, bool isCrash, const std::string& ending);

}  // namespace program
