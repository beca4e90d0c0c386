// Two machines as two processes joined through the loopback store play an
// online game on the sample stage of a data folder the data-folder tool
// wrote, or on the first level of its story, with scripted inputs; a third
// process plays the saved replay back.
// The real game states' per-frame hashes must agree everywhere.

#include "support/peak_memory.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A sanitizer's quarantine and shadow memory follow how much a process
// allocated and freed, not what it holds: sizes compare only without one.
#if defined(KEX_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
constexpr bool residentSizesCompare = false;
#elif defined(__has_feature)
constexpr bool residentSizesCompare = !__has_feature(thread_sanitizer);
#else
constexpr bool residentSizesCompare = true;
#endif

using test_support::ProgramRun;
using test_support::run_program;

std::vector<std::string> read_lines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LockstepProcesses : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(_folder.path() / "run");
        std::filesystem::permissions(_folder.path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        const ProgramRun tool = run_program(KEX_MAKE_DATA_FOLDER, {data()}, {}, folder(), std::chrono::seconds(60));
        ASSERT_EQ(tool.exitCode, 0) << tool.output;
    }

    std::string folder() const { return _folder.path().string(); }
    std::string data() const { return folder() + "/data"; }

    // Plays back the replay NAME.replay of the subfolder `run`.
    ProgramRun replay(const std::string& name, const std::string& run = ".") const
    {
        return run_program(KEX_LOCKSTEP_MACHINE, {"replay", (_folder.path() / run).string(), name},
                           {"KEX_DATA_FOLDER=" + data()}, folder(), std::chrono::seconds(60));
    }

    ProgramRun machine(const std::vector<std::string>& args, const std::string& user, const std::string& faults = "") const
    {
        std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + folder() + "/run", "KEX_STORE=loopback",
                                             "KEX_STORE_USER=" + user, "KEX_STORE_FAULTS=" + faults,
                                             "KEX_DATA_FOLDER=" + data()};
        return run_program(KEX_LOCKSTEP_MACHINE, args, environment, folder(), std::chrono::seconds(100));
    }

    // Host and client play `frames` frames in the subfolder `run`; both
    // results. With hostileTicks, a hostile member (user 33) floods the host
    // for that many ticks before the client comes. `game` "story" plays the
    // story's first level instead of the sample stage, another a hostile
    // host's kind (tests/online_driver/hostile_peers.h); clientRole a
    // hostile client's.
    std::pair<ProgramRun, ProgramRun> play(int32_t frames, const std::string& faults = "", const std::string& run = ".",
                                           int32_t hostileTicks = 0, const std::string& game = "",
                                           const std::string& clientRole = "client")
    {
        const std::filesystem::path where = _folder.path() / run;
        std::filesystem::create_directories(where);
        auto host = std::async(std::launch::async, [&] {
            std::vector<std::string> args{"host", where.string(), std::to_string(frames), "4242"};
            if (!game.empty()) args.push_back(game);
            return machine(args, "11", faults);
        });
        const std::vector<std::string> lobby = wait_for_lobby(where);
        if (lobby.empty()) return {host.get(), ProgramRun()};
        if (hostileTicks > 0) {
            const ProgramRun hostile = machine({"hostile", where.string(), lobby[0], std::to_string(hostileTicks), "5"}, "33");
            EXPECT_EQ(hostile.exitCode, 0) << hostile.output;
        }
        ProgramRun client = machine({clientRole, where.string(), std::to_string(frames), "+connect_lobby", lobby[0]}, "22", faults);
        return {host.get(), client};
    }

    static std::vector<std::string> wait_for_lobby(const std::filesystem::path& where)
    {
        const std::filesystem::path lobbyFile = where / "lobby";
        for (int i = 0; i < 500 && !std::filesystem::exists(lobbyFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return read_lines(lobbyFile);
    }

    std::vector<std::string> hashes(const std::string& name) const { return read_lines(_folder.path() / name); }

    static void expect_same_prefix(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t atLeast)
    {
        const size_t common = std::min(a.size(), b.size());
        ASSERT_GE(common, atLeast);
        for (size_t frame = 0; frame < common; ++frame) ASSERT_EQ(a[frame], b[frame]) << "frame " << frame;
    }

private:
    TempFolder _folder;
};

TEST_F(LockstepProcesses, TwoMachinesAndTheReplayAgreeOnEveryFrameOfTheSampleStageAndOfTheStorysFirstLevel)
{
    for (const std::string game : {"stage", "story"}) {
        SCOPED_TRACE(game);
        const auto [host, client] = play(1200, "", game, 0, game == "story" ? "story" : "");
        ASSERT_EQ(host.exitCode, 0) << host.output;
        ASSERT_EQ(client.exitCode, 0) << client.output;
        const std::vector<std::string> hostHashes = hashes(game + "/host.hashes");
        expect_same_prefix(hostHashes, hashes(game + "/client.hashes"), 1200);
        EXPECT_NE(hostHashes.at(0), hostHashes.at(1199)) << "the game moved on";

        const ProgramRun replayed = replay("host", game);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        const std::vector<std::string> replayedHashes = hashes(game + "/host.replayed");
        EXPECT_GE(replayedHashes.size(), 1200u);
        expect_same_prefix(hostHashes, replayedHashes, 1200);
    }
    EXPECT_NE(hashes("stage/host.hashes").at(0), hashes("story/host.hashes").at(0)) << "two different levels";
}

TEST_F(LockstepProcesses, LostReorderedAndRepeatedPacketsEndInTheSameHashesOrACleanReset)
{
    const auto [host, client] = play(600, "9,0.1,0.1,0.1");
    // Either both got through the game, or a machine ended its session
    // through a reset (exit code 3); never a frame whose hashes differ.
    EXPECT_TRUE(host.exitCode == 0 || host.exitCode == 3) << host.output;
    EXPECT_TRUE(client.exitCode == 0 || client.exitCode == 3) << client.output;
    expect_same_prefix(hashes("host.hashes"), hashes("client.hashes"), host.exitCode == 0 && client.exitCode == 0 ? 600 : 0);
}

TEST_F(LockstepProcesses, AnOfflineGameReplaysFrameForFrame)
{
    const ProgramRun offline = run_program(KEX_LOCKSTEP_MACHINE, {"offline", folder(), "600", "5"},
                                           {"KEX_DATA_FOLDER=" + data()}, folder(), std::chrono::seconds(60));
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    const ProgramRun replayed = replay("offline");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(hashes("offline.hashes").size(), 600u);
    EXPECT_EQ(hashes("offline.replayed"), hashes("offline.hashes"));
}

TEST_F(LockstepProcesses, AHostileMemberNeitherStopsNorBloatsTheHostAndAnHonestClientPlaysAfterIt)
{
    const auto [honestHost, honestClient] = play(600, "", "honest");
    ASSERT_EQ(honestHost.exitCode, 0) << honestHost.output;
    ASSERT_EQ(honestClient.exitCode, 0) << honestClient.output;

    // Exit code 5 would say the host's slot table failed the check at a tick.
    const auto [host, client] = play(600, "", "hostile", 2000);
    ASSERT_EQ(host.exitCode, 0) << host.output;
    ASSERT_EQ(client.exitCode, 0) << client.output;
    expect_same_prefix(hashes("hostile/host.hashes"), hashes("hostile/client.hashes"), 600);
    const int64_t honestKb = std::stoll(hashes("honest/host.rss").at(0));
    const int64_t hostileKb = std::stoll(hashes("hostile/host.rss").at(0));
    // Keeping the flood's oversized datagrams alone (about 250 of 60 kB)
    // would hold 15 MB more; what the allocator keeps of the freed receive
    // buffers moves with the threads' timing by a few MB (3 MB seen on a
    // loaded machine), so the bound is an absolute 8 MB, not a share.
    if (residentSizesCompare) {
        EXPECT_LE(hostileKb, honestKb + 8 * 1024) << "honest " << honestKb << " kB, flooded " << hostileKb << " kB";
    }
}

// A host whose meta-game state names a result screen over a run of another
// kind, or a story help the configuration lacks, would have its client's
// screens fail; the client refuses the state and leaves the lobby instead.
TEST_F(LockstepProcesses, AClientLeavesTheLobbyOfAHostWhoseStateItsScreensCannotFollow)
{
    const std::pair<const char*, const char*> cases[] = {
        {"summary-of-survival", "The stage summary needs a story, arcade or challenge run as the current game mode."},
        {"survival-result-of-campaign", "The survival result needs a survival run as the current game mode."},
        {"help-out-of-range", "story help 99 of "},
    };
    for (const auto& [kind, refusal] : cases) {
        SCOPED_TRACE(kind);
        const auto [host, client] = play(600, "", kind, 0, kind);
        EXPECT_EQ(client.exitCode, 3) << client.output;
        EXPECT_NE(client.output.find("Received meta-game state refused: " + std::string(refusal)), std::string::npos)
            << client.output;
        EXPECT_NE(client.output.find("reset, reason 4, machine steamGamerId: 11"), std::string::npos) << client.output;
    }
}

// 5,000 bonus ids of the host's start state that name no bonus: each
// machine drops them all, logging a line a second and counting the rest.
TEST_F(LockstepProcesses, AStartStateNamingThousandsOfMissingBonusesLogsAFewLinesOnEveryMachine)
{
    const auto [host, client] = play(300, "", ".", 0, "bad-bonuses");
    ASSERT_EQ(host.exitCode, 0) << host.output;
    ASSERT_EQ(client.exitCode, 0) << client.output;
    for (const ProgramRun* run : {&host, &client}) {
        const std::string& output = run->output;
        size_t lines = 0;
        for (size_t at = output.find("names no survival bonus."); at != std::string::npos;
             at = output.find("names no survival bonus.", at + 1))
            ++lines;
        EXPECT_GE(lines, 1u);
        EXPECT_LE(lines, 3u) << "one line a second at most";
    }
    expect_same_prefix(hashes("host.hashes"), hashes("client.hashes"), 300);
}

// A member storing inputs far ahead of the game would grow every machine's
// input store without bound; the host refuses those frames and the game
// plays on with the member's inputs as the lockstep needs them.
TEST_F(LockstepProcesses, InputsFarAheadOfTheGameAreRefusedAndTheGamePlaysOn)
{
    const auto [host, client] = play(600, "", ".", 0, "", "client-ahead");
    ASSERT_EQ(host.exitCode, 0) << host.output;
    ASSERT_EQ(client.exitCode, 0) << client.output;
    expect_same_prefix(hashes("host.hashes"), hashes("client-ahead.hashes"), 600);
    EXPECT_NE(host.output.find("inputs beyond the lockstep window"), std::string::npos);
    // The game's own frames and the ticks after it, and no more than a
    // lockstep window past them (the member sent some 60 windows a tick).
    EXPECT_LE(std::stoll(hashes("host.stored").at(0)), 600 + 400);
}

// One member's flood of (valid) input messages is held to the bound of
// messages waiting per sender: the honest member's never wait behind it.
TEST_F(LockstepProcesses, OneMembersFloodOfInputMessagesCrowdsOutNoOtherMember)
{
    const std::filesystem::path where = std::filesystem::path(folder());
    auto host = std::async(std::launch::async, [&] { return machine({"host", where.string(), "600", "4242", "three"}, "11"); });
    const std::vector<std::string> lobby = wait_for_lobby(where);
    ASSERT_FALSE(lobby.empty());
    const ProgramRun honest = [&] {
        auto flood = std::async(std::launch::async, [&] {
            return machine({"client-flood", where.string(), "600", "+connect_lobby", lobby[0]}, "44");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ProgramRun run = machine({"client", where.string(), "600", "+connect_lobby", lobby[0]}, "22");
        const ProgramRun flooder = flood.get();
        EXPECT_EQ(flooder.exitCode, 0) << flooder.output;
        return run;
    }();
    const ProgramRun hosted = host.get();
    ASSERT_EQ(hosted.exitCode, 0) << hosted.output;
    ASSERT_EQ(honest.exitCode, 0) << honest.output;
    expect_same_prefix(hashes("host.hashes"), hashes("client.hashes"), 600);
    const auto dropped_for = [&](const std::string& machine) {
        std::istringstream lines(hosted.output);
        for (std::string line; std::getline(lines, line);)
            if (line.find(machine) != std::string::npos && line.find("too many input messages waiting") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(dropped_for("steamGamerId: 44")) << "the flood reached the bound";
    // Whether a host tick slowed by the flood and the machine's load also
    // holds 64 of the honest member's messages is up to the scheduler; that
    // its game matched the host's frame by frame is what shows it was not
    // crowded out (the bound per sender itself: OnlineLockstep's tests).
}

}  // namespace
