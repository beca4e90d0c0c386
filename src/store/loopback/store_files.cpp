/*
 * Keeps achievements and leaderboards as record files and answers leaderboard downloads from them.
 * Each StoreFiles operation takes the folder lock first and holds it until it returns, so the
 * load, the change and the save form one step between copies of the game. Loading separates
 * "nothing stored" (an empty list) from "could not be read" (no list), and changes that build on
 * the old content stop at the latter. Nothing is cached between calls: each one reads the file
 * again.
 */
#include "store/loopback/store_files.h"

#include "core/utils_files.h"
#include "core/utils_log.h"
#include "store/loopback/folder_lock.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <algorithm>
#include <map>
#include <span>
#include <unistd.h>

namespace platform::loopback {

namespace {

constexpr std::string_view achievementsKind = "kex4-achievements 1";
constexpr std::string_view boardKind = "kex4-board 1";

void log_store(const std::string& message, utils::LogImportanceEnum importance)
{
    utils::log_write_line("online", "loopback store: " + message, importance);
}

// Moves an unreadable file to a name nothing uses yet (linked, never
// replacing), so its bytes stay for whoever looks.
void set_aside(const std::string& path, const std::string& why)
{
    // link fails when the target name exists, so an earlier set-aside file is kept and the next
    // number is tried. The old name goes only after the new one exists, so the bytes have a name
    // throughout.
    for (int32_t n = 1; n < 1000; ++n) {
        const std::string aside = path + ".unreadable-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) != 0) continue;
        ::unlink(path.c_str());
        log_store(path + " " + why + "; set aside as " + aside, utils::LogImportanceEnum::error);
        return;
    }
    log_store(path + " " + why + "; could not be set aside", utils::LogImportanceEnum::error);
}

// The file's lines; empty when missing; nothing when it could not be read
// at all (left in place).
std::optional<std::vector<RecordLine>> load(const std::string& path, std::string_view kind)
{
    std::string text;
    // A failed read returns nothing instead of an empty list; otherwise the caller would save a
    // nearly empty file over content that may still be good.
    switch (read_small_file(path, maxStoreFileBytes, text)) {
    case FileReadResult::missing: return std::vector<RecordLine>();
    case FileReadResult::failed: return std::nullopt;
    case FileReadResult::tooLarge: set_aside(path, "is too large"); return std::vector<RecordLine>();
    case FileReadResult::ok: break;
    }
    if (auto lines = read_records(kind, text)) return lines;
    set_aside(path, "does not read");
    return std::vector<RecordLine>();
}

bool save(const std::string& path, std::string_view kind, const std::vector<RecordLine>& lines)
{
    // Turns the exceptions of writing into a logged false, so callers handle only a result.
    try {
        utils::replace_file_atomically(path, write_records(kind, lines));
        return true;
    } catch (const std::exception& error) {
        log_store(error.what(), utils::LogImportanceEnum::error);
        return false;
    }
}

// user -> score; entries that do not read are left out and logged. The
// board's first line names it (a readable form of the file name) and is no
// entry.
std::map<uint64_t, int32_t> scores_of(const std::vector<RecordLine>& lines, const std::string& path)
{
    // Ordered by user id, which entries() relies on for ties. If a user appears twice, the later
    // line wins.
    std::map<uint64_t, int32_t> scores;
    const bool named = !lines.empty() && lines.front().size() == 2 && lines.front()[0] == "name";
    for (const RecordLine& line : std::span(lines).subspan(named ? 1 : 0)) {
        uint64_t user = 0;
        int32_t score = 0;
        if (line.size() == 3 && line[0] == "entry" && parse_u64(line[1], user) && parse_i32(line[2], score)) scores[user] = score;
        else log_store(path + ": ignored a malformed entry", utils::LogImportanceEnum::warning);
    }
    return scores;
}

std::string hex_of(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, as a negative char would index before the table. Hex keeps path characters out of
    // the file name and different boards in different files: "a/b" becomes "612f62".
    for (const unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

}  // namespace

StoreFiles::StoreFiles(const std::string& saveFolder) : _folder(saveFolder + "/LoopbackStore")
{
    // Makes only the last level, so the save folder must exist already.
    make_private_folder(_folder);
    // A copy killed while writing a file leaves its temporary behind.
    utils::remove_stray_temporaries(_folder);
}

std::string StoreFiles::achievements_path(uint64_t user) const
{
    return _folder + "/achievements-" + std::to_string(user);
}

std::string StoreFiles::board_path(const std::string& board) const { return _folder + "/board-" + hex_of(board); }

bool StoreFiles::unlock_achievement(uint64_t user, const std::string& apiName)
{
    FolderLock lock(_folder);
    auto lines = load(achievements_path(user), achievementsKind);
    if (!lock.held() || !lines) return false;
    // An achievement already stored counts as success without another write, so repeated unlocks
    // add no lines.
    for (const RecordLine& line : *lines)
        if (line.size() == 2 && line[0] == "unlocked" && line[1] == apiName) return true;
    lines->push_back({"unlocked", apiName});
    return save(achievements_path(user), achievementsKind, *lines);
}

std::set<std::string> StoreFiles::achievements(uint64_t user)
{
    FolderLock lock(_folder);
    std::set<std::string> names;
    // A file that could not be read gives the same empty set as a user without unlocks.
    if (auto lines = load(achievements_path(user), achievementsKind))
        for (const RecordLine& line : *lines)
            if (line.size() == 2 && line[0] == "unlocked") names.insert(line[1]);
    return names;
}

bool StoreFiles::reset_achievements(uint64_t user)
{
    FolderLock lock(_folder);
    // Leaves a file holding only the kind line, which loads as no achievements.
    return lock.held() && save(achievements_path(user), achievementsKind, {});
}

bool StoreFiles::upload_best(const std::string& board, uint64_t user, int32_t score)
{
    FolderLock lock(_folder);
    const std::string path = board_path(board);
    const auto lines = load(path, boardKind);
    if (!lock.held() || !lines) return false;
    auto scores = scores_of(*lines, path);
    const auto kept = scores.find(user);
    // A stored score that is equal or better is success too: with 500 kept, uploading 400 returns
    // true and writes nothing.
    if (kept != scores.end() && kept->second >= score) return true;
    scores[user] = score;
    // The file is rebuilt from the map, so the name line must be put back first, and lines
    // scores_of ignored are not carried over.
    std::vector<RecordLine> written{{"name", board}};
    for (const auto& [who, best] : scores) written.push_back({"entry", std::to_string(who), std::to_string(best)});
    return save(path, boardKind, written);
}

std::optional<std::vector<StoreLeaderboardEntry>> StoreFiles::entries(const std::string& board)
{
    FolderLock lock(_folder);
    const std::string path = board_path(board);
    const auto lines = load(path, boardKind);
    if (!lock.held() || !lines) return std::nullopt;
    std::vector<StoreLeaderboardEntry> entries;
    for (const auto& [user, score] : scores_of(*lines, path)) entries.push_back({user, score, 0});
    // Stable, so equal scores stay in the map's user id order. Scores 50, 80 and 50 for users 7, 9
    // and 12 rank as 9, 7, 12; ties get separate ranks 1, 2, 3.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (size_t i = 0; i < entries.size(); ++i) entries[i].globalRank = static_cast<int32_t>(i + 1);
    return entries;
}

void answer_download(StoreFiles& files, StoreLeaderboard& board, LeaderboardRange range, int32_t start, int32_t end,
                     uint64_t self)
{
    constexpr int64_t maxBoardRange = 1000;
    // Set before any return below, so the handle stops querying and loses its old results even
    // when the download fails.
    board.querying = false;
    board.hasResults = true;
    board.results.clear();
    const auto entries = files.entries(board.name);
    board.error = !entries;
    if (!entries) return;
    // First and last positions (0-based) in the sorted board.
    int64_t first = 0;
    // Starting at -1 makes the range empty until a case below fills it.
    int64_t last = -1;
    if (range == LeaderboardRange::global) {
        first = std::max<int64_t>(start, 1) - 1;
        last = end - 1;
    } else if (range == LeaderboardRange::aroundUser) {
        const auto own = std::find_if(entries->begin(), entries->end(), [&](const auto& e) { return e.user == self; });
        // A user without a score gets an empty result, not an error.
        if (own == entries->end()) return;
        // Offsets are added in 64 bits, so extreme values cannot overflow. At index 1, a range of
        // -2 to 2 gives -1 to 3, cut to 0 to 3 below.
        first = (own - entries->begin()) + int64_t{start};
        last = (own - entries->begin()) + int64_t{end};
    } else {
        last = static_cast<int64_t>(entries->size()) - 1;
    }
    first = std::max<int64_t>(first, 0);
    // Needs first already raised to 0, or positions before the board would use up the limit. A
    // board of 5000 asked for whole gives 0 to 999; an empty one gives last = -1 and no results.
    last = std::min({last, static_cast<int64_t>(entries->size()) - 1, first + maxBoardRange - 1});
    for (int64_t i = first; i <= last; ++i) board.results.push_back((*entries)[static_cast<size_t>(i)]);
}

}  // namespace platform::loopback
