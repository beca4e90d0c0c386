/*
 * Builds the version text around a revision that is looked up at most once per process. The first
 * caller fills the cache under a lock and, if the resource is absent, reports that after letting
 * the lock go; later callers only read the cache.
 */
#include "core/utils_version.h"

#include "core/embedded_resources.h"
#include "core/game_config.h"

#include <cstdio>
#include <mutex>

namespace utils {

BuildErrorBox showBuildErrorBox;

namespace {

constexpr std::string_view revisionResourceName = "_Game.rev.txt";
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

std::mutex revisionLock;
// Guarded by revisionLock. Missing means not looked up yet, while empty text also records a failed
// lookup.
std::optional<std::string> svnRevision;

void report_missing_revision()
{
    const std::string text = "Could not find _Game.rev.txt in assembly ressources.";
    std::puts(text.c_str());
    std::fflush(stdout);
    if (showBuildErrorBox) showBuildErrorBox("Build Error", text);
}

} // namespace

std::string get_build_svn_revision()
{
    {
        std::lock_guard guard(revisionLock);
        if (svnRevision) return *svnRevision;
        // Filled before the lookup so that a failure is reported only once,
        // and later callers get the empty text while the box is still shown.
        svnRevision.emplace();
        if (std::optional<std::string_view> bytes = embedded_resources::find(revisionResourceName)) {
            std::string_view text = *bytes;
            if (text.starts_with(utf8ByteOrderMark)) text.remove_prefix(utf8ByteOrderMark.size());
            svnRevision.emplace(text);
            return *svnRevision;
        }
    }
    report_missing_revision();
    return std::string();
}

std::string get_version_identifier(const std::string& separator, const std::optional<std::string>& suffix)
{
    constexpr std::string_view releasePrefix = "release";
    const std::string_view branch = game_config::branchName;
    const std::string tag = branch.starts_with(releasePrefix) ? std::string(branch.substr(releasePrefix.size())) : "Dev";
    // Branch "releaseX" with separator "_", an empty suffix and revision "100" gives "vX_r100";
    // without a revision the text ends in a bare "r".
    return "v" + tag + suffix.value_or("-s") + separator + "r" + get_build_svn_revision();
}

} // namespace utils
