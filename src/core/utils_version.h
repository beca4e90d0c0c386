#pragma once
// The build revision and the version identifier that game dumps, crash
// reports, dump and save-error file names, replay records and the GUI's
// version text carry.
//
// The revision is read once from the embedded resource "_Game.rev.txt" and
// cached for the life of the process. When the build embedded none, the first
// call writes "Could not find _Game.rev.txt in assembly ressources." to the
// console and hands the "Build Error" box to showBuildErrorBox (blocking that
// caller until it is closed); every call then gives the empty text. Core shows
// no boxes itself: the program installs its message box there at start-up,
// and without one the console line is all. Any thread may call;
// concurrent first calls return the same text and report a failure once.

#include <functional>
#include <optional>
#include <string>

namespace utils {

using BuildErrorBox = std::function<void(const std::string& title, const std::string& message)>;
// Set once at start-up, before any thread asks for the revision.
extern BuildErrorBox showBuildErrorBox;

std::string get_build_svn_revision();

// "v" + branch tag + suffix + separator + "r" + revision, where the branch tag
// is what follows "release" in game_config::branchName (else "Dev"). A missing
// suffix (std::nullopt; distinct from the empty text) stands for "-s".
std::string get_version_identifier(const std::string& separator, const std::optional<std::string>& suffix);

} // namespace utils
