/*
 * Turns a bank's name into a path below the data folder, then reads and parses the file found
 * there. read_bank_file checks the name, the opening, the size and the complete read, in that
 * order, before the parser sees a byte; a failure at any step gives a report and a null result.
 * Reports share one locked set of names, so a name's first problem is the only one logged, even if
 * a later attempt fails differently.
 */
#include "sound_engine/bank_files.h"
#include "core/utils_log.h"
#include "sound_engine/sound_bank_reader.h"

#include <fstream>
#include <mutex>
#include <set>
#include <vector>

namespace Wwise::detail {

namespace {

std::mutex reportedLock;
std::set<std::string, std::less<>> reported;

bool first_report(std::string_view name)
{
    std::lock_guard lock(reportedLock);
    return reported.emplace(name).second;
}

void report(std::string_view name, const std::string& what, bool damaged)
{
    if (!first_report(name)) return;
    if (damaged) utils::data_error("Sound bank " + std::string(name), what + ": its events stay silent");
    else utils::log_write_line("Sound", "Sound bank \"" + std::string(name) + "\" " + what, utils::LogImportanceEnum::warning);
}

}  // namespace

std::optional<std::string> bank_path(std::string_view dataFolder, std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return std::nullopt;
    // The bound includes name.size() so that a trailing slash shows up as an empty last part:
    // "a/b/" yields "a", "b" and then "", which is refused.
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        start = end + 1;
    }
    const size_t slash = name.rfind('/');
    // The search starts at the last slash so that a dot in a folder name does not count:
    // "v1.2/music" gets ".bnk", "v1.2/music.bnk" stays as it is.
    const bool hasExtension = name.find('.', slash == std::string_view::npos ? 0 : slash) != std::string_view::npos;
    std::string path(dataFolder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    if (!hasExtension) path += ".bnk";
    return path;
}

std::unique_ptr<bank::Bank> read_bank_file(std::string_view dataFolder, std::string_view name)
{
    const std::optional<std::string> path = bank_path(dataFolder, name);
    if (!path) {
        report(name, "is no name inside the data folder", true);
        return nullptr;
    }
    // Opening at the end makes tellg give the file's size, which is checked before the buffer is
    // allocated.
    std::ifstream file(*path, std::ios::binary | std::ios::ate);
    if (!file) {
        report(name, "is not in the data folder: its events stay silent", false);
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxBankBytes) {
        report(name, "is larger than a bank may be", true);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        report(name, "could not be read", true);
        return nullptr;
    }
    std::string error;
    std::optional<bank::Bank> bank = bank::read_bank(bytes, error);
    if (!bank) {
        report(name, error, true);
        return nullptr;
    }
    return std::make_unique<bank::Bank>(std::move(*bank));
}

}  // namespace Wwise::detail
