// Two copies of the game meet through the loopback store: A (this process)
// hosts a public lobby, B (a child process) finds it in the lobby list and
// joins, packets go both ways, a third copy C cannot join once A closed the
// lobby, and A sees B leave when B is killed. The children are this test
// binary running the helper test below in a role given by the environment.
// Every wait is a bounded number of pumps; nothing depends on timing.

#include "store/loopback/loopback_store_client.h"
#include "framework/data_folders.h"
#include "store/loopback/runtime_folder.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "support/log_capture.h"
#include "support/loopback_store.h"
#include "support/store_state_reset.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; spawn_copy walks the list to hand the rest of this
// process's environment to a child.
extern char** environ;

namespace {

using namespace platform;

// The ids tell the copies apart as packet senders and lobby members. The expected log lines spell
// out 22, so joinerUser cannot change without them.
constexpr uint64_t hostUser = 11;
constexpr uint64_t joinerUser = 22;
constexpr uint64_t lateUser = 33;

// Packets the platform layer handed on, as text with their sender.
struct ReceivedPackets {
    std::vector<ReceivedPacket> packets;
    // Matches the sender and the whole text, not a part of it; the channel plays no part.
    bool has(uint64_t sender, const std::string& text) const
    {
        return std::any_of(packets.begin(), packets.end(),
                           [&](const auto& p) { return p.sender == sender && p.bytes == text; });
    }
};

// The list is static, so the handler needs no capture and the returned reference stays valid for
// the whole process. A second call installs the handler again but does not empty the list.
ReceivedPackets& receive_packets()
{
    static ReceivedPackets received;
    p2pDataReceivedHandler = [](uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) {
        received.packets.push_back({sender, std::string(bytes.begin(), bytes.end()), channel});
    };
    return received;
}

bool pump_store_until(const std::function<bool()>& done, const std::function<void()>& eachRound = {})
{
    // eachRound runs before done is asked, so whatever it sends or records counts in the same
    // round.
    return pump_until({store_client()}, [&] {
        if (eachRound) eachRound();
        return done();
    }, 30000);
}

void send_text(uint64_t to, const std::string& text, P2PSendType type)
{
    store_client()->send_packet(to, bytes_of(text), type, 0);
}

// Both sides: a reliable hello, and an unreliable one repeated until the
// other side says (reliably) that it got it.
bool exchange_packets(uint64_t self, uint64_t other, ReceivedPackets& received)
{
    const std::string me = std::to_string(self);
    send_text(other, "reliable from " + me, P2PSendType::reliable);
    // Part of the finishing condition: a side that stopped before acknowledging would leave the
    // other one waiting for an answer that never comes.
    bool answered = false;
    return pump_store_until(
        [&] {
            return received.has(other, "reliable from " + std::to_string(other)) &&
                   received.has(other, "got your unreliable") && answered;
        },
        [&] {
            // An unreliable packet may be lost, so it goes out again each round until the
            // acknowledgement arrives.
            if (!received.has(other, "got your unreliable")) send_text(other, "unreliable from " + me, P2PSendType::unreliable);
            if (!answered && received.has(other, "unreliable from " + std::to_string(other))) {
                // Sent reliably, so once is enough; answered keeps later rounds from repeating it.
                send_text(other, "got your unreliable", P2PSendType::reliable);
                answered = true;
            }
        });
}

// Returns the child's pid, or -1 when it could not be started. The child gets the same runtime and
// save folders as the host, which is how the copies meet; the caller has to reap it with
// exit_code_of.
pid_t spawn_copy(const std::string& role, uint64_t user, const LoopbackStoreFolders& folders, const std::string& exchange,
                 uint64_t lobby)
{
    std::vector<std::string> variables{"KEX_STORE=loopback", "KEX_STORE_USER=" + std::to_string(user),
                                       "XDG_RUNTIME_DIR=" + folders.runtime.path().string(),
                                       "XDG_DATA_HOME=" + folders.save.path().string(), "KEX_TEST_STORE_ROLE=" + role,
                                       "KEX_TEST_STORE_EXCHANGE=" + exchange, "KEX_TEST_STORE_LOBBY=" + std::to_string(lobby)};
    // Inherited entries that the list above sets are left out, so no name occurs twice. The prefix
    // KEX_STORE has no equals sign and so covers KEX_STORE_USER too.
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("KEX_STORE") && !text.starts_with("XDG_RUNTIME_DIR=") && !text.starts_with("XDG_DATA_HOME=") &&
            !text.starts_with("KEX_TEST_STORE"))
            variables.emplace_back(text);
    }
    std::vector<char*> envp;
    // These pointers lead into the strings themselves: adding to variables after this loop could
    // move them and leave envp dangling.
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // The link names the running binary whatever the current directory or argv[0] is.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // Has to match the name of the helper test below; otherwise the child would run no test and
    // never write its file.
    std::string filter = "--gtest_filter=StoreCopyOfTheGame.DISABLED_PlaysItsRole";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so anything but 0 is a failure.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

// Blocks until the child has ended and reaps it. A child ended by a signal has no exit code and
// gives -1.
int exit_code_of(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool file_appears(const std::string& path)
{
    // Waits by pumping rather than sleeping, so this copy's client keeps answering while the child
    // works towards its file.
    return pump_store_until([&] { return std::filesystem::exists(path); });
}

class StoreTwoProcesses : public StoreStateTest {};

TEST_F(StoreTwoProcesses, CopiesMeetThroughTheLoopback)
{
    LoopbackStoreFolders folders;
    TempFolder exchange;
    const std::string runtime = folders.runtime.path().string();
    // The children are told only the runtime folder, so this subfolder has to be the one their own
    // start-up reaches from it.
    loopback::make_private_folder(runtime + "/kex4-loopback");
    std::string error;
    install_store_client(loopback::LoopbackStoreClient::start(runtime + "/kex4-loopback", folders.save.path().string(),
                                                              {hostUser, "host", true}, {}, error));
    ASSERT_TRUE(store_client()) << error;
    isLoggedOn = true;
    ReceivedPackets& received = receive_packets();
    // Taken before the lobby exists, so the lines about the joiner's coming and going both fall
    // after it.
    const LogLinesSince since;

    // The key is written Game_Mode here and read as game_mode by the joiner, so the lookup must
    // not depend on case.
    start_create_host_lobby(2, LobbyTypeEnum::publicLobby, {{"version", "release08"}, {"Game_Mode", "survival"}});
    ASSERT_TRUE(pump_store_until([] { return store_client()->current_lobby() != 0; }));
    globalLobbyState = GlobalLobbyStateEnum::host;  // the per-frame lobby check's step
    const uint64_t lobby = store_client()->current_lobby();

    const pid_t joiner = spawn_copy("joiner", joinerUser, folders, exchange.path().string(), lobby);
    ASSERT_GT(joiner, 0);
    ASSERT_TRUE(pump_store_until([] { return get_host_lobby_members().size() == 2; }));
    EXPECT_EQ(get_host_lobby_members(), (std::vector<MachineId_s>{{hostUser}, {joinerUser}}));
    const auto lines = since.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[online] lobby: user 22 initiated entered, user 22 was affected."), lines.end());

    // The joiner runs the same exchange with the ids swapped; neither side can finish without the
    // other's answers.
    EXPECT_TRUE(exchange_packets(hostUser, joinerUser, received));
    EXPECT_TRUE(file_appears(exchange / "joiner-done"));

    // The lobby must be closed before the third copy starts, or that copy could still get in.
    close_host_lobby();
    ASSERT_TRUE(is_host_lobby_closed());
    const pid_t late = spawn_copy("late", lateUser, folders, exchange.path().string(), lobby);
    ASSERT_GT(late, 0);
    EXPECT_TRUE(file_appears(exchange / "late-done"));
    // The late copy's exit code is 0 only if its own expectations held. It is collected after the
    // file has appeared because waitpid does not pump, and the child might still need this side.
    EXPECT_EQ(exit_code_of(late), 0);

    ::kill(joiner, SIGKILL);
    exit_code_of(joiner);
    // SIGKILL gives the joiner no chance to say goodbye, so the host has to notice by itself that
    // the member is gone.
    EXPECT_TRUE(pump_store_until([] { return get_host_lobby_members().size() == 1; }));
    const auto after = since.lines();
    EXPECT_NE(std::find(after.begin(), after.end(), "[online] lobby: user 22 initiated left, user 22 was affected."), after.end());
    leave_lobby();
}

// The children's side; runs only when a test above starts it.
TEST(StoreCopyOfTheGame, DISABLED_PlaysItsRole)
{
    const char* role = std::getenv("KEX_TEST_STORE_ROLE");
    if (!role) GTEST_SKIP() << "started only by the two-process test";
    // spawn_copy sets the role, exchange and lobby variables together, so a role implies that the
    // other two exist.
    const std::string exchange = std::getenv("KEX_TEST_STORE_EXCHANGE");
    const uint64_t hostLobby = std::stoull(std::getenv("KEX_TEST_STORE_LOBBY"));
    std::filesystem::create_directories(get_save_file_path(""));  // as start-up makes it
    init_online_services();
    ASSERT_TRUE(store_client());
    isLoggedOn = true;
    ReceivedPackets& received = receive_packets();

    if (std::string(role) == "late") {
        start_join_lobby(LobbyId_s(hostLobby));
        EXPECT_TRUE(pump_store_until([] { return globalLobbyState == GlobalLobbyStateEnum::offline; }));
        EXPECT_EQ(store_client()->current_lobby(), 0u);
        // Written even if an expectation above failed: the file says only that this copy is done,
        // and the exit code carries the result.
        write_text_file(exchange + "/late-done", "");
        return;
    }

    start_refresh_lobby_list({{"version", "release08"}}, 10);
    ASSERT_TRUE(pump_store_until([] { return refresh_lobby_list_is_finished(); }));
    ASSERT_EQ(get_joinable_lobby_count(), 1);
    const LobbyId_s lobby = get_joinable_lobby(0);
    EXPECT_EQ(lobby.innerId, hostLobby);
    EXPECT_EQ(lobby.get_metadata("appid"), std::to_string(gameAppId));
    EXPECT_EQ(lobby.get_metadata("version"), "release08");
    EXPECT_EQ(lobby.get_metadata("game_mode"), "survival");
    start_join_lobby(lobby);
    ASSERT_TRUE(pump_store_until([&] { return store_client()->current_lobby() == hostLobby; }));
    EXPECT_EQ(get_host_lobby_members(), (std::vector<MachineId_s>{{hostUser}, {joinerUser}}));
    EXPECT_TRUE(exchange_packets(joinerUser, hostUser, received));
    // The host waits for this file before it closes the lobby, so it is written only after the
    // exchange here has ended.
    write_text_file(exchange + "/joiner-done", "");
    pump_store_until([] { return false; });  // keeps answering until killed
}

}  // namespace
