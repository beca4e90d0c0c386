// libFuzzer target of the loopback store's lobby folders: each input is a
// lobby file and member entries (parts split at each NUL byte: the lobby
// file, then the entries "member-11", "member-22", "member-033" and
// "member-44" in turn), written into a lobby folder whose entries are held
// as by live processes. The lobby is read, its members listed, and user 55
// joins and leaves. Whatever the files hold, nothing escapes; each member
// listed is the user of its entry's name, once, with a port; a join never
// takes the lobby past its limit.

#include "fuzz_support.h"
#include "store/loopback/lobby_folders.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace platform::loopback;

constexpr uint64_t lobbyId = 77;
const char* const entryNames[] = {"member-11", "member-22", "member-033", "member-44"};

void write_file(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFolder runtime;
    static LobbyFolders lobbies(runtime.path().string());
    const std::string folder = (runtime.path() / "lobbies" / std::to_string(lobbyId)).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<int> held;
    size_t start = 0;
    for (size_t part = 0; part < 5 && start <= input.size(); ++part) {
        const size_t end = std::min(input.find('\0', start), input.size());
        const std::string path = folder + "/" + (part == 0 ? std::string("lobby") : std::string(entryNames[part - 1]));
        write_file(path, input.substr(start, end - start));
        if (part > 0) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ::flock(fd, LOCK_EX);
            held.push_back(fd);
        }
        start = end + 1;
    }
    const auto record = lobbies.read(lobbyId);
    const auto members = lobbies.live_members(lobbyId);
    std::set<uint64_t> users;
    for (const MemberRecord& member : members) {
        fuzz::check(users.insert(member.user).second, "a user listed twice");
        fuzz::check(member.port != 0, "a member without a port");
        fuzz::check(std::filesystem::exists(folder + "/member-" + std::to_string(member.user)), "a member its entry's name does not say");
    }
    HeldMemberEntry entry;
    const JoinResult joined = lobbies.join(lobbyId, 4000, 55, entry);
    if (joined == JoinResult::joined) {
        fuzz::check(record && static_cast<int32_t>(members.size()) < record->memberLimit, "a join past the member limit");
        lobbies.leave(lobbyId, 55, entry);
    }
    for (const int fd : held) ::close(fd);
    return 0;
}
