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
    // story's first level instead of the sample stage.
    std::pair<ProgramRun, ProgramRun> play(int32_t frames, const std::string& faults = "", const std::string& run = ".",
                                           int32_t hostileTicks = 0, const std::string& game = "")
    {
        const std::filesystem::path where = _folder.path() / run;
        std::filesystem::create_directories(where);
        auto host = std::async(std::launch::async, [&] {
            std::vector<std::string> args{"host", where.string(), std::to_string(frames), "4242"};
            if (!game.empty()) args.push_back(game);
            return machine(args, "11", faults);
        });
        const std::filesystem::path lobbyFile = where / "lobby";
        for (int i = 0; i < 500 && !std::filesystem::exists(lobbyFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<std::string> lobby = read_lines(lobbyFile);
        if (lobby.empty()) return {host.get(), ProgramRun()};
        if (hostileTicks > 0) {
            const ProgramRun hostile = machine({"hostile", where.string(), lobby[0], std::to_string(hostileTicks), "5"}, "33");
            EXPECT_EQ(hostile.exitCode, 0) << hostile.output;
        }
        ProgramRun client = machine({"client", where.string(), std::to_string(frames), "+connect_lobby", lobby[0]}, "22", faults);
        return {host.get(), client};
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

}  // namespace
