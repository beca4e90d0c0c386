/*
 * Checks when save_replay writes a recording and how it names the file. run_with_recording starts
 * a fresh process, installs handlers that supply the name's context and the recording, and passes
 * the fixture to the case, which looks in the Replays folder.
 */
#include "_VuvoViduVer/MetaGame/shell/replay_saving.h"

#include "schema/configuration.h"
#include "support/diagnostics_fixture.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

namespace {

// The save folder and clock of DiagnosticsFixture, made inside the child process.
class ReplaySaving : public DiagnosticsFixture {
public:
    // The fixture is built directly as a local object, not by a TEST_F, so the pure virtual
    // TestBody needs a body. The using lines make the members reachable from the case's lambda.
    void TestBody() override {}
    using DiagnosticsFixture::folder;
    using DiagnosticsFixture::saved_files;
};

// The last saved recording lives for the process: each case runs in a fresh
// one, recording a replay as host of a two-player game.
void run_with_recording(int32_t confirmedFrames, bool saveReplays, const std::function<void(ReplaySaving&)>& body)
{
    run_in_fresh_process([&] {
        ReplaySaving fixture;
        program::config = std::make_shared<Configuration>();
        program::config->saveReplays = saveReplays;
        const auto record = std::make_shared<online::ReplayData>();
        program::dumpNameContextHandler = [] { return program::DumpNameContext{program::RecordingRole::host, 2, std::monostate()}; };
        // The same record is handed out on every call, so a second save meets the recording that
        // the first one already wrote.
        program::replayRecordingHandler = [=] { return program::ReplayRecording{record, confirmedFrames, false}; };
        body(fixture);
    });
}

}  // namespace

TEST(ReplaySavingTest, LeavingASessionThenCrashingWritesTheReplayOnce)
{
    run_with_recording(298, true, [](ReplaySaving& test) {
        // The first save is the ordinary one and writes the file. The crash save after it adds
        // nothing, so the single name has no CRASH_ mark and ends with the 298 confirmed frames.
        program::save_replay(false);
        program::save_replay(true);
        const std::vector<std::string> files = test.saved_files("Replays");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].find("CRASH_"), std::string::npos);
        EXPECT_NE(files[0].find("online_host_2p_"), std::string::npos);
        EXPECT_TRUE(files[0].ends_with("_2026_Dec15_20h50m25s_298frames.ReplayData")) << files[0];
    });
}

TEST(ReplaySavingTest, NothingIsWrittenWithTheSettingOffOrWithoutAConfirmedFrame)
{
    // Each half fails one condition alone: here 50 frames with the setting off, below the setting
    // on with 0 frames. A crash save overrides neither.
    run_with_recording(50, false, [](ReplaySaving& test) {
        program::save_replay(true);
        EXPECT_FALSE(std::filesystem::exists(test.folder.path("Replays")));
    });
    run_with_recording(0, true, [](ReplaySaving& test) {
        program::save_replay(true);
        EXPECT_FALSE(std::filesystem::exists(test.folder.path("Replays")));
    });
}

TEST(ReplaySavingTest, APlaybackIsNeverSavedAgain)
{
    run_with_recording(10, true, [](ReplaySaving& test) {
        // Replaces the handler already installed. The setting is on and 10 frames are confirmed,
        // so the last field, true for a playback, is what stops the save.
        program::replayRecordingHandler = [] { return program::ReplayRecording{std::make_shared<online::ReplayData>(), 10, true}; };
        program::save_replay(false);
        EXPECT_FALSE(std::filesystem::exists(test.folder.path("Replays")));
    });
}
