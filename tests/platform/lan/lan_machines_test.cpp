// Machines in their own network namespaces, each a lockstep_machine process
// over the LAN store, meet as two friends on one network would: through the
// lobby announcements or by the host's address. The game states' per-frame
// hashes must agree everywhere, also over a slow and lossy link; a machine
// killed mid-game ends the other's session with the reset the lobby screens
// tell the player. No test traffic leaves the namespaces the test made.

#include "support/net_namespaces.h"
#include "support/peak_memory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

using test_support::NetNamespaces;
using test_support::ProgramRun;
using test_support::run_program;

std::vector<std::string> read_lines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool ci_asks_to_fail()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

class LanMachines : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        _shared = std::make_unique<TempFolder>();
        const ProgramRun tool = run_program(KEX_MAKE_DATA_FOLDER, {data()}, {}, _shared->path().string(), std::chrono::seconds(60));
        ASSERT_EQ(tool.exitCode, 0) << tool.output;
    }
    static void TearDownTestSuite() { _shared.reset(); }

    // `count` machines on one network.
    void make_machines(int count)
    {
        if (!NetNamespaces::may_run()) GTEST_SKIP() << "network namespaces need root (or CI=true to fail here)";
        std::string error;
        _machines = NetNamespaces::make(count, error);
        if (!_machines && ci_asks_to_fail()) FAIL() << "cannot make network namespaces: " << error;
        if (!_machines) GTEST_SKIP() << "cannot make network namespaces: " << error;
    }

    static std::string data() { return (_shared->path() / "data").string(); }

    // Machine i's save and result folder, with its kept LAN store user id
    // pinned to i + 11 so the tests can name the machines.
    std::filesystem::path folder(int i) const
    {
        const std::filesystem::path where = _folder.path() / _run / ("m" + std::to_string(i));
        if (!std::filesystem::exists(where / "LanStore")) {
            std::filesystem::create_directories(where / "LanStore");
            std::ofstream(where / "LanStore" / "user") << (i + 11) << '\n';
        }
        return where;
    }

    ProgramRun machine(int i, const std::vector<std::string>& args,
                       const std::optional<test_support::SignalAfterOutput>& signal = std::nullopt) const
    {
        std::vector<std::string> environment{"KEX_STORE=lan", "KEX_STORE_NAME=machine " + std::to_string(i),
                                             "KEX_DATA_FOLDER=" + data()};
        if (_atProgramPace) environment.push_back("KEX_MACHINE_HZ=60");
        std::vector<std::string> command = _machines->in_machine(i, KEX_LOCKSTEP_MACHINE);
        command.insert(command.end(), args.begin(), args.end());
        const std::string program = command.front();
        command.erase(command.begin());
        return run_program(program, command, environment, folder(i).string(), std::chrono::seconds(120), signal);
    }

    std::future<ProgramRun> host(int i, int32_t frames, const std::string& game = "")
    {
        std::vector<std::string> args{"host", folder(i).string(), std::to_string(frames), "4242"};
        if (!game.empty()) args.push_back(game);
        return std::async(std::launch::async, [this, i, args] { return machine(i, args); });
    }

    // The lobby id host machine i wrote, once it holds its lobby.
    std::string lobby_of(int i) const
    {
        const std::filesystem::path file = folder(i) / "lobby";
        for (int t = 0; t < 1000 && !std::filesystem::exists(file); ++t) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto lines = read_lines(file);
        return lines.empty() ? std::string() : lines[0];
    }

    std::future<ProgramRun> client(int i, int32_t frames, const std::vector<std::string>& join,
                                   const std::optional<test_support::SignalAfterOutput>& signal = std::nullopt)
    {
        std::vector<std::string> args{"client", folder(i).string(), std::to_string(frames)};
        args.insert(args.end(), join.begin(), join.end());
        return std::async(std::launch::async, [this, i, args, signal] { return machine(i, args, signal); });
    }

    std::string address_of(int i) const { return _machines->address(i) + ":27800"; }

    std::vector<std::string> hashes(int i, const std::string& name) const { return read_lines(folder(i) / name); }

    static void expect_same_prefix(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t atLeast)
    {
        const size_t common = std::min(a.size(), b.size());
        ASSERT_GE(common, atLeast);
        for (size_t frame = 0; frame < common; ++frame) ASSERT_EQ(a[frame], b[frame]) << "frame " << frame;
    }

    std::unique_ptr<NetNamespaces> _machines;
    // Tick at 60 Hz, as the program does, rather than as fast as the peers allow.
    bool _atProgramPace = false;
    // The subfolder of the machines' folders: one per game of a test.
    std::string _run = ".";

private:
    TempFolder _folder;
    static inline std::unique_ptr<TempFolder> _shared;
};

// Machine 0 hosts a public lobby, machine 1 a private one. Machine 2 lists
// the lobbies as the join screen does: the public one shows, the private
// one never does; it then joins the private one by its host's address,
// while machine 3 joins the public one by its id, heard on the network.
TEST_F(LanMachines, APublicLobbyIsListedAndJoinedByIdAPrivateOneOnlyByAddressAndBothGamesAgreeOnEveryFrame)
{
    make_machines(4);
    if (!_machines) return;
    auto publicHost = host(0, 600);
    auto privateHost = host(1, 600, "private");
    const std::string publicLobby = lobby_of(0), privateLobby = lobby_of(1);
    ASSERT_FALSE(publicLobby.empty());
    ASSERT_FALSE(privateLobby.empty());

    const ProgramRun listing = machine(2, {"list", folder(2).string(), publicLobby});
    ASSERT_EQ(listing.exitCode, 0) << listing.output;
    const auto listed = read_lines(folder(2) / "listed");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), publicLobby), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), privateLobby), 0);

    auto byAddress = client(2, 600, {"+connect_address", address_of(1)});
    auto byId = client(3, 600, {"+connect_lobby", publicLobby});
    const ProgramRun results[] = {publicHost.get(), privateHost.get(), byAddress.get(), byId.get()};
    for (const ProgramRun& run : results) ASSERT_EQ(run.exitCode, 0) << run.output;
    expect_same_prefix(hashes(0, "host.hashes"), hashes(3, "client.hashes"), 600);
    expect_same_prefix(hashes(1, "host.hashes"), hashes(2, "client.hashes"), 600);
    EXPECT_NE(hashes(0, "host.hashes").at(0), hashes(0, "host.hashes").at(599)) << "the game moved on";
}

// 60 ms ± 20 ms each way and 5% of the datagrams lost on both machines'
// links, both at 60 Hz: the lockstep waits for what is late or resent, never
// guesses.
TEST_F(LanMachines, ASlowAndLossyLinkEndsInTheSameHashes)
{
    _atProgramPace = true;
    make_machines(2);
    if (!_machines) return;
    for (int i = 0; i < 2; ++i) {
        std::string error;
        ASSERT_TRUE(_machines->with_delay(i, 60, 20, error)) << error;
        ASSERT_TRUE(_machines->with_loss(i, 5, error)) << error;
    }
    auto hosting = host(0, 600);
    ASSERT_FALSE(lobby_of(0).empty());
    auto joining = client(1, 600, {"+connect_address", address_of(0)});
    const ProgramRun hostRun = hosting.get(), clientRun = joining.get();
    ASSERT_EQ(hostRun.exitCode, 0) << hostRun.output << "\nthe client's:\n" << clientRun.output;
    ASSERT_EQ(clientRun.exitCode, 0) << clientRun.output << "\nthe host's:\n" << hostRun.output;
    expect_same_prefix(hashes(0, "host.hashes"), hashes(1, "client.hashes"), 600);
}

// A machine killed mid-game stops answering: the other ends its session
// with the reset whose message the lobby screens show ("... left" for the
// host's client, "the host left" for the client), within the timeout.
TEST_F(LanMachines, KillingOneMachineEndsTheOthersSessionCleanly)
{
    struct Case {
        const char* killed;
        const char* survivorsReset;
    };
    // The session's own timeout (reason 4) or the store's lost member
    // (0, 1) may come first; either names the machine that went.
    const Case cases[] = {{"client", "machine steamGamerId: 12"}, {"host", "machine steamGamerId: 11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        make_machines(2);
        if (!_machines) return;
        const test_support::SignalAfterOutput kill{SIGKILL, "played 300 frames"};
        const bool killHost = std::string(c.killed) == "host";
        std::future<ProgramRun> hosting = killHost ? std::async(std::launch::async, [&] {
            return machine(0, {"host", folder(0).string(), "100000", "4242"}, kill);
        })
                                                   : host(0, 100000);
        ASSERT_FALSE(lobby_of(0).empty());
        const auto start = std::chrono::steady_clock::now();
        auto joining = client(1, 100000, {"+connect_address", address_of(0)}, killHost ? std::nullopt : std::optional(kill));
        const ProgramRun hostRun = hosting.get(), clientRun = joining.get();
        const ProgramRun& survivor = killHost ? clientRun : hostRun;
        EXPECT_EQ(survivor.exitCode, 3) << survivor.output;
        EXPECT_NE(survivor.output.find(c.survivorsReset), std::string::npos) << survivor.output;
        EXPECT_NE(survivor.output.find("reset, reason "), std::string::npos) << survivor.output;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        std::filesystem::remove_all(folder(0));
        std::filesystem::remove_all(folder(1));
        _machines.reset();
    }
}

// Three players, each on its own machine (the data folder's fighters seat
// no fourth): the bytes each machine sends a second, written to the test's
// log.
TEST_F(LanMachines, ThreeMachinesAgreeAndTheirBytesSentPerSecondAreLogged)
{
    constexpr int machines = 3;
    _atProgramPace = true;
    make_machines(machines);
    if (!_machines) return;
    const auto start = std::chrono::steady_clock::now();
    auto hosting = host(0, 600, "three");
    const std::string lobby = lobby_of(0);
    ASSERT_FALSE(lobby.empty());
    std::vector<std::future<ProgramRun>> clients;
    for (int i = 1; i < machines; ++i) clients.push_back(client(i, 600, {"+connect_lobby", lobby}));
    const ProgramRun hostRun = hosting.get();
    ASSERT_EQ(hostRun.exitCode, 0) << hostRun.output;
    for (int i = 1; i < machines; ++i) {
        const ProgramRun run = clients[static_cast<size_t>(i - 1)].get();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        expect_same_prefix(hashes(0, "host.hashes"), hashes(i, "client.hashes"), 600);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < machines; ++i) {
        const long long sent = _machines->sent_bytes(i);
        std::printf("LAN store, 3 players, 600 frames: machine %d (%s) sent %lld bytes, %.0f bytes/s over %.1f s\n", i,
                    i == 0 ? "host" : "client", sent, static_cast<double>(sent) / seconds, seconds);
        RecordProperty("bytes_per_second_machine_" + std::to_string(i), std::to_string(static_cast<long long>(sent / seconds)));
    }
}

// The hostile peers of the loopback store's tests, over the LAN store: a
// member flooding the host with every kind of bad packet from one address
// and two dozen silent connections, and the network with bad announcements
// while another machine lists the lobby, then an honest client; a client
// flooding input messages beside an honest one; a client sending inputs far
// ahead; a host whose state no client can follow; a start state
// naming thousands of missing bonuses. No machine crashes or hangs, the
// honest games agree, and the flooded host grows no more than a few MB.
TEST_F(LanMachines, HostilePeersOverTheLanStoreNeitherStopNorBloatTheHonestMachines)
{
    make_machines(3);
    if (!_machines) return;
    const auto rss_of = [&](int i) { return std::stoll(hashes(i, "host.rss").at(0)); };

    _run = "honest";
    auto honestHost = host(0, 600);
    ASSERT_FALSE(lobby_of(0).empty());
    const ProgramRun honestClient = client(1, 600, {"+connect_address", address_of(0)}).get();
    ASSERT_EQ(honestHost.get().exitCode, 0);
    ASSERT_EQ(honestClient.exitCode, 0) << honestClient.output;
    const int64_t honestKb = rss_of(0);

    _run = "flooded";
    // The hostile member may still hold its place when the honest client
    // comes: the host gives a member up only once it stops answering.
    auto floodedHost = host(0, 600, "roomy");
    ASSERT_FALSE(lobby_of(0).empty());
    const std::string floodedLobby = lobby_of(0);
    auto flood = std::async(std::launch::async, [&] {
        return machine(2, {"lan-hostile", folder(2).string(), address_of(0), "33", "3000", "5"});
    });
    // The lobby is listed through the flood of bad announcements, which are counted.
    const ProgramRun listing = machine(1, {"list", folder(1).string(), floodedLobby});
    EXPECT_EQ(listing.exitCode, 0) << listing.output;
    EXPECT_NE(listing.output.find("dropped a lobby announcement"), std::string::npos) << listing.output;
    const ProgramRun hostile = flood.get();
    EXPECT_EQ(hostile.exitCode, 0) << hostile.output;
    const ProgramRun afterFlood = client(1, 600, {"+connect_address", address_of(0)}).get();
    const ProgramRun flooded = floodedHost.get();
    ASSERT_EQ(flooded.exitCode, 0) << flooded.output;
    ASSERT_EQ(afterFlood.exitCode, 0) << afterFlood.output;
    expect_same_prefix(hashes(0, "host.hashes"), hashes(1, "client.hashes"), 600);
    EXPECT_NE(flooded.output.find("LAN store: dropped"), std::string::npos) << "the bad packets were counted";
    EXPECT_NE(flooded.output.find("no hello in time"), std::string::npos) << "the silent connections were closed";
    // As for the loopback store's flood: what the allocator keeps moves by a
    // few MB with the threads' timing.
#if !defined(KEX_ADDRESS_SANITIZER) && !defined(KEX_THREAD_SANITIZER)
    EXPECT_LE(rss_of(0), honestKb + 8 * 1024) << "honest " << honestKb << " kB";
#endif
    static_cast<void>(honestKb);

    // One member's flood of (valid) input messages crowds out no other member.
    _run = "input-flood";
    auto floodHost = host(0, 600, "three");
    ASSERT_FALSE(lobby_of(0).empty());
    auto flooder = std::async(std::launch::async, [&] {
        return machine(2, {"client-flood", folder(2).string(), "600", "+connect_address", address_of(0)});
    });
    const ProgramRun honest = client(1, 600, {"+connect_address", address_of(0)}).get();
    const ProgramRun flooderRun = flooder.get(), floodHosted = floodHost.get();
    EXPECT_EQ(flooderRun.exitCode, 0) << flooderRun.output;
    ASSERT_EQ(floodHosted.exitCode, 0) << floodHosted.output;
    ASSERT_EQ(honest.exitCode, 0) << honest.output;
    expect_same_prefix(hashes(0, "host.hashes"), hashes(1, "client.hashes"), 600);
    EXPECT_NE(floodHosted.output.find("too many input messages waiting"), std::string::npos) << "the flood reached the bound";

    struct Case {
        const char* name;
        const char* game;
        const char* clientRole;
        int clientCode;
        const char* hostSays;
        const char* clientSays;
    };
    const Case cases[] = {
        {"ahead", "", "client-ahead", 0, "inputs beyond the lockstep window", ""},
        {"unfollowable", "summary-of-survival", "client", 3, "", "Received meta-game state refused: "},
        {"bad-bonuses", "bad-bonuses", "client", 0, "names no survival bonus.", "names no survival bonus."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _run = c.name;
        auto hosting = host(0, 600, c.game);
        ASSERT_FALSE(lobby_of(0).empty());
        std::vector<std::string> args{c.clientRole, folder(1).string(), "600", "+connect_address", address_of(0)};
        const ProgramRun joined = machine(1, args);
        const ProgramRun hosted = hosting.get();
        EXPECT_EQ(joined.exitCode, c.clientCode) << joined.output;
        EXPECT_NE(hosted.output.find(c.hostSays), std::string::npos) << hosted.output;
        EXPECT_NE(joined.output.find(c.clientSays), std::string::npos) << joined.output;
        if (c.clientCode == 0) {
            EXPECT_EQ(hosted.exitCode, 0) << hosted.output;
            expect_same_prefix(hashes(0, "host.hashes"), hashes(1, std::string(c.clientRole) + ".hashes"), 600);
        }
    }
}

}  // namespace
