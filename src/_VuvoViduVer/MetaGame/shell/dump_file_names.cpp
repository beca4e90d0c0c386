/*
 * Puts a diagnostic file's name together from left to right, with the running game described by
 * one call of the installed handler. A helper gives either an empty text or one ending in "_", so
 * an absent part leaves no gap and the date can follow directly. The last step adds the date and
 * the ending.
 */
#include "_VuvoViduVer/MetaGame/shell/dump_file_names.h"

#include "core/utils_files.h"
#include "core/utils_version.h"
#include "framework/data_folders.h"

#include <algorithm>

namespace program {

std::function<DumpNameContext()> dumpNameContextHandler = [] { return DumpNameContext(); };

namespace {

std::string version_part()
{
    std::string version = utils::get_version_identifier(" ", std::nullopt);
    // A text such as "1.2 a:b" becomes "1.2_a-b_", which keeps colons and spaces out of the file
    // name.
    std::replace(version.begin(), version.end(), ':', '-');
    std::replace(version.begin(), version.end(), ' ', '_');
    return version + "_";
}

std::string role_part(const std::optional<RecordingRole>& role)
{
    if (role == RecordingRole::host) return "online_host_";
    if (role == RecordingRole::client) return "online_client_";
    return "";
}

struct GameModePart {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const LevelTestName& test) const
    {
        // For "levels/intro" this gives "test_intro_"; without a slash, rfind's npos plus 1 wraps
        // to 0 and the whole path is kept.
        return "test_" + test.levelPath.substr(test.levelPath.rfind('/') + 1) + "_";
    }
    std::string operator()(const RunName& run) const
    {
        return run.mode + "_t" + std::to_string(run.tierId) + "_s" + std::to_string(run.stageId) + "_" + run.difficultyName + "_";
    }
    std::string operator()(const VersusName& versus) const { return "versus_a" + std::to_string(versus.arenaId) + "_"; }
};

}  // namespace

std::string get_dump_standard_path(const std::string& prefix, bool isCrash, const std::string& ending)
{
    const DumpNameContext context = dumpNameContextHandler();
    std::string path = platform::get_save_file_path(prefix) + version_part();
    if (isCrash) path += "CRASH_";
    path += role_part(context.recordingRole);
    if (context.playerCount) path += std::to_string(*context.playerCount) + "p_";
    path += std::visit(GameModePart(), context.gameMode);
    return utils::get_file_path_with_current_date(path, ending);
}

}  // namespace program
