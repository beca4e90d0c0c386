/*
 * Keeps lobbies as folders that several processes share. A lobby's folder holds a "lobby" record
 * and one "member-<user>" entry per member; the member's process keeps its entry open under an
 * exclusive flock, and the member counts as live for as long as that lock is held. Changes to a
 * lobby are made under its FolderLock: read the record, look at the live members, write the record
 * back. read, live_members and lobby_ids do not take that lock, so outside it their results are
 * only a snapshot.
 */
#include "store/loopback/lobby_folders.h"

#include "core/utils_files.h"
#include "core/utils_log.h"
#include "core/drop_tally.h"
#include "store/loopback/folder_lock.h"
#include "store/loopback/packet_transport.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::loopback {

namespace {

constexpr std::string_view lobbyKind = "kex4-lobby 1";
constexpr std::string_view memberKind = "kex4-member 1";
constexpr std::string_view memberPrefix = "member-";

// The same bad file is met at every reading of the folder: a line a second
// per file at most.
void log_ignored(const std::string& path, const std::string& why)
{
    // One tally for the whole process, keyed by the hash of the path, so that each bad file is
    // limited on its own.
    static utils::DropTally ignored("online", utils::LogImportanceEnum::warning, "loopback store: ignored again");
    const int64_t now = dropLineClock();
    ignored.flush(now);
    if (ignored.take(std::hash<std::string>{}(path), path, "unusable file", now))
        utils::log_write_line("online", "loopback store: ignored " + path + ": " + why, utils::LogImportanceEnum::warning);
}

// Metadata pairs become three-field lines in their order, everything else two-field lines;
// decode_lobby checks these field counts, so the two must change together.
std::string encode(const LobbyRecord& record)
{
    std::vector<RecordLine> lines{
        {"owner", std::to_string(record.owner)},
        {"type", std::to_string(static_cast<int32_t>(record.type))},
        {"limit", std::to_string(record.memberLimit)},
        {"appid", std::to_string(record.appId)},
        {"next", std::to_string(record.nextJoinNumber)},
    };
    for (const auto& [key, value] : record.metadata) lines.push_back({"meta", key, value});
    return write_records(lobbyKind, lines);
}

// All or nothing: an unknown tag, a wrong field count or a value out of range refuses the whole
// record. The type is checked against 0 and 1 here, so a new lobby type must be admitted here
// before any record holding it can be read back.
std::optional<LobbyRecord> decode_lobby(std::string_view text)
{
    const auto lines = read_records(lobbyKind, text);
    if (!lines) return std::nullopt;
    LobbyRecord record;
    uint64_t number = 0;
    int32_t type = 0;
    uint64_t appId = 0;
    for (const RecordLine& line : *lines) {
        const std::string& tag = line[0];
        bool ok = false;
        if (tag == "meta") {
            ok = line.size() == 3 && record.metadata.size() < maxMetadataCount &&
                 LobbyFolders::metadata_fits(line[1], line[2]);
            if (ok) record.metadata.emplace_back(line[1], line[2]);
        } else if (line.size() == 2) {
            if (tag == "owner") ok = parse_u64(line[1], record.owner);
            else if (tag == "type") ok = parse_i32(line[1], type) && (type == 0 || type == 1);
            else if (tag == "limit") ok = parse_i32(line[1], record.memberLimit) && record.memberLimit >= 0;
            else if (tag == "appid") ok = parse_u64(line[1], appId) && appId <= UINT32_MAX;
            else if (tag == "next") ok = parse_u64(line[1], number);
        }
        if (!ok) return std::nullopt;
    }
    record.type = static_cast<LobbyTypeEnum>(type);
    record.appId = static_cast<uint32_t>(appId);
    record.nextJoinNumber = number;
    if (record.owner == 0) return std::nullopt;
    return record;
}

// Refuses a member with user 0 or without a usable port. The port is read into 64 bits first, so
// 65536 is refused by the range check instead of wrapping to 0.
std::optional<MemberRecord> decode_member(std::string_view text)
{
    const auto lines = read_records(memberKind, text);
    if (!lines) return std::nullopt;
    MemberRecord member;
    uint64_t port = 0;
    for (const RecordLine& line : *lines) {
        bool ok = line.size() == 2;
        if (ok && line[0] == "user") ok = parse_u64(line[1], member.user);
        else if (ok && line[0] == "port") ok = parse_u64(line[1], port) && port > 0 && port <= UINT16_MAX;
        else if (ok && line[0] == "join") ok = parse_u64(line[1], member.joinNumber);
        else ok = false;
        if (!ok) return std::nullopt;
    }
    if (member.user == 0 || port == 0) return std::nullopt;
    member.port = static_cast<uint16_t>(port);
    return member;
}

// Two 32-bit draws fill the upper and lower halves. Zero is drawn again because create returns it
// for failure and lobby_ids skips it.
uint64_t random_lobby_id()
{
    std::random_device device;
    uint64_t id = 0;
    while (id == 0) id = (static_cast<uint64_t>(device()) << 32) | device();
    return id;
}

// An entry that its process holds: the member it names; nothing for a
// killed member's entry, one that does not read, or one whose contents name
// another user than its file name ("member-<user>", the user in decimal
// without leading zeros), so each user has at most one entry.
std::optional<MemberRecord> read_live_entry(const std::string& folder, std::string_view name)
{
    const std::string path = folder + "/" + std::string(name);
    // O_NOFOLLOW refuses a symbolic link in place of the entry, and O_NONBLOCK keeps the open from
    // waiting if the name is a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    // A probe: the shared lock is refused with EWOULDBLOCK while some process holds the entry
    // exclusively. A flock belongs to the open file, not the process, so this fresh open also
    // finds this process's own entry held. If the probe gets the lock, the holder is gone, and the
    // close gives it up again.
    const bool alive = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (!alive) return std::nullopt;
    std::string text;
    const FileReadResult result = read_small_file(path, maxMemberFileBytes, text);
    if (result == FileReadResult::tooLarge) {
        log_ignored(path, "oversized member entry");
        return std::nullopt;
    }
    if (result != FileReadResult::ok) return std::nullopt;
    auto member = decode_member(text);
    // member is empty in this branch, so the return at the end gives nothing.
    if (!member) {
        log_ignored(path, "unreadable member entry");
    } else if (name != std::string(memberPrefix) + std::to_string(member->user)) {
        log_ignored(path, "member entry names user " + std::to_string(member->user));
        return std::nullopt;
    }
    return member;
}

}  // namespace

// The name is removed while the lock is still held, so no reader finds the entry under its name
// unheld. A second call does nothing.
void HeldMemberEntry::release()
{
    if (_fd < 0) return;
    ::unlink(_path.c_str());
    ::close(_fd);
    _fd = -1;
    _path.clear();
}

LobbyFolders::LobbyFolders(const std::string& runtimeFolder) : _lobbies(runtimeFolder + "/lobbies")
{
    make_private_folder(_lobbies);
}

// Sizes are in bytes. An empty value fits, an empty key does not. decode_lobby applies the same
// test, so a pair that fails it would make the written record unreadable.
bool LobbyFolders::metadata_fits(const std::string& key, const std::string& value)
{
    return !key.empty() && key.size() <= maxMetadataKeyBytes && value.size() <= maxMetadataValueBytes;
}

// Measures the encoded text, as write does, so a record that passes here is not refused there for
// its size.
bool LobbyFolders::fits_in_file(const LobbyRecord& record) { return encode(record).size() <= maxLobbyFileBytes; }

std::string LobbyFolders::folder_of(uint64_t lobby) const { return _lobbies + "/" + std::to_string(lobby); }

// Called with the lobby's FolderLock taken, since it replaces the whole record and would otherwise
// undo a change made since the read. An oversized record is refused before the file is touched.
bool LobbyFolders::write(uint64_t lobby, const LobbyRecord& record) const
{
    const std::string text = encode(record);
    if (text.size() > maxLobbyFileBytes) {
        utils::log_write_line("online", "loopback store: lobby " + std::to_string(lobby) + " not written: " +
                                            std::to_string(text.size()) + " bytes, more than its file holds",
                              utils::LogImportanceEnum::error);
        return false;
    }
    try {
        utils::replace_file_atomically(folder_of(lobby) + "/lobby", text);
        return true;
    } catch (const std::exception& error) {
        utils::log_write_line("online", std::string("loopback store: ") + error.what(), utils::LogImportanceEnum::error);
        return false;
    }
}

// Releases whatever the entry held before, even if adding the new one then fails. On success the
// open descriptor passes to the entry, and with it the lock that marks the member as live.
bool LobbyFolders::add_entry(uint64_t lobby, const MemberRecord& member, HeldMemberEntry& entry) const
{
    entry.release();
    const std::string folder = folder_of(lobby);
    // Process id and user keep writers apart, and the name lacks the member prefix, so
    // live_members passes over it.
    const std::string temporary = folder + "/.entry-" + std::to_string(::getpid()) + "-" + std::to_string(member.user);
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = write_records(memberKind, {{"user", std::to_string(member.user)},
                                                        {"port", std::to_string(member.port)},
                                                        {"join", std::to_string(member.joinNumber)}});
    // The rename replaces an entry that a killed process of the same user left behind.
    const std::string path = folder + "/" + std::string(memberPrefix) + std::to_string(member.user);
    // Locked before it gets its name, so nobody sees it unheld.
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    }
    entry._fd = fd;
    entry._path = path;
    return true;
}

// Returns the new lobby's id, or 0 on failure. mkdir settles who owns an id, as it fails for a
// folder that exists.
uint64_t LobbyFolders::create(LobbyRecord record, uint16_t port, uint64_t self, HeldMemberEntry& entry)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint64_t lobby = random_lobby_id();
        if (::mkdir(folder_of(lobby).c_str(), 0700) != 0) continue;  // taken: draw again
        FolderLock lock(folder_of(lobby));
        record.owner = self;
        // The creator's entry gets join number 0, so the first two to join get 1 and 2 and the
        // creator sorts ahead of them.
        record.nextJoinNumber = 1;
        if (lock.held() && write(lobby, record) && add_entry(lobby, {self, port, 0}, entry)) return lobby;
        std::error_code ignored;
        std::filesystem::remove_all(folder_of(lobby), ignored);
        return 0;
    }
    return 0;
}

JoinResult LobbyFolders::join(uint64_t lobby, uint16_t port, uint64_t self, HeldMemberEntry& entry)
{
    // Tested before locking because the lock file lies inside the lobby's folder and cannot be
    // created without it.
    if (!std::filesystem::is_directory(folder_of(lobby))) return JoinResult::missing;
    FolderLock lock(folder_of(lobby));
    auto record = read(lobby);
    if (!lock.held() || !record) return JoinResult::failed;
    const auto members = live_members(lobby);
    if (members.empty()) return JoinResult::missing;
    // Another live process of the same user would lose its entry to ours.
    if (std::any_of(members.begin(), members.end(), [self](const MemberRecord& m) { return m.user == self; }))
        return JoinResult::alreadyMember;
    // Only live entries count, so a killed member frees its place: with a limit of 4, three live
    // members and one dead entry still admit one more.
    if (static_cast<int32_t>(members.size()) >= record->memberLimit) return JoinResult::full;
    // The raised number is written before the entry is added. With 3 stored, the member gets 3 and
    // the file says 4; if adding then fails, 3 is skipped but not given out twice.
    const uint64_t joinNumber = record->nextJoinNumber++;
    if (!write(lobby, *record) || !add_entry(lobby, {self, port, joinNumber}, entry)) return JoinResult::failed;
    return JoinResult::joined;
}

void LobbyFolders::leave(uint64_t lobby, uint64_t self, HeldMemberEntry& entry)
{
    FolderLock lock(folder_of(lobby));
    // Released before the count, or the leaving member would still be found live and the last one
    // out would not remove the folder.
    entry.release();
    const auto members = live_members(lobby);
    if (members.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_of(lobby), ignored);
        return;
    }
    auto record = read(lobby);
    if (record && record->owner == self) {
        // The live members are sorted by join number, so ownership passes to the one who has been
        // in longest: if 0 leaves and 1 and 2 remain, it goes to 1.
        record->owner = members.front().user;
        write(lobby, *record);
    }
}

// Gives nothing for a file that is absent, oversized or does not decode; only the last two are
// logged here.
std::optional<LobbyRecord> LobbyFolders::read(uint64_t lobby) const
{
    const std::string path = folder_of(lobby) + "/lobby";
    std::string text;
    const FileReadResult result = read_small_file(path, maxLobbyFileBytes, text);
    if (result == FileReadResult::tooLarge) log_ignored(path, "oversized lobby");
    if (result != FileReadResult::ok) return std::nullopt;
    auto record = decode_lobby(text);
    if (!record) log_ignored(path, "unreadable lobby");
    return record;
}

// The change runs under the lock and can cancel the write by returning false. It must not call
// join, leave or update for the same lobby: their FolderLock opens the file anew and would wait
// forever for this one.
bool LobbyFolders::update(uint64_t lobby, const std::function<bool(LobbyRecord&)>& change)
{
    FolderLock lock(folder_of(lobby));
    auto record = read(lobby);
    if (!lock.held() || !record || !change(*record)) return false;
    return write(lobby, *record);
}

// Sorted by join number, which leave relies on to choose the next owner. Empty when the folder
// cannot be opened.
std::vector<MemberRecord> LobbyFolders::live_members(uint64_t lobby) const
{
    std::vector<MemberRecord> members;
    const std::string folder = folder_of(lobby);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return members;
    while (const dirent* item = ::readdir(dir)) {
        const std::string_view name(item->d_name);
        if (name.substr(0, memberPrefix.size()) != memberPrefix) continue;
        if (auto member = read_live_entry(folder, name)) members.push_back(*member);
    }
    ::closedir(dir);
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.joinNumber < b.joinNumber; });
    return members;
}

void LobbyFolders::remove_if_abandoned(uint64_t lobby)
{
    FolderLock lock(folder_of(lobby));
    // A folder without a lobby file may be one that create has just made and not yet locked, so it
    // is left alone.
    if (!lock.held() || !std::filesystem::exists(folder_of(lobby) + "/lobby") || !live_members(lobby).empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_of(lobby), ignored);
}

// Lists folders by name only, so a lobby whose members are all gone is still included. Names that
// are not numbers, such as "." and "..", are skipped, and the sort is needed because readdir
// promises no order.
std::vector<uint64_t> LobbyFolders::lobby_ids() const
{
    std::vector<uint64_t> ids;
    DIR* dir = ::opendir(_lobbies.c_str());
    if (!dir) return ids;
    while (const dirent* item = ::readdir(dir)) {
        uint64_t id = 0;
        if (parse_u64(item->d_name, id) && id != 0) ids.push_back(id);
    }
    ::closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace platform::loopback
