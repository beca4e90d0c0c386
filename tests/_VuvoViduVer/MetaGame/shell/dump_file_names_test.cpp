/*
 * Checks the file names given to game dumps and replays. A name is built from a prefix, the
 * version, an optional CRASH mark, what dumpNameContextHandler tells about the running game, the
 * time and a suffix, and is placed in the save folder. The tests set that handler, ask for a path
 * and compare the whole name, so the order of the parts counts too. Only the last test writes a
 * file, to make a name already taken.
 */
#include "_VuvoViduVer/MetaGame/shell/dump_file_names.h"

#include "core/utils_version.h"
#include "support/diagnostics_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DumpFileNames : public DiagnosticsFixture {
protected:
    static std::string version_part()
    {
        // Spaces left inside the identifier become underscores too, so the version adds no space
        // to the name.
        std::string version = utils::get_version_identifier(" ", std::nullopt);
        std::replace(version.begin(), version.end(), ' ', '_');
        return version + "_";
    }
};

}  // namespace

TEST_F(DumpFileNames, ACrashInAnOnlineStoryGameOnTheHostNamesEveryPartInOrder)
{
    program::dumpNameContextHandler = [] {
        return program::DumpNameContext{program::RecordingRole::host, 2, program::RunName{"story", 1, 3, "Hard"}};
    };
    EXPECT_EQ(program::get_dump_standard_path("gamedump_", true, ".GameDump"),
              folder.path("gamedump_" + version_part() + "CRASH_online_host_2p_story_t1_s3_Hard__2026_Dec15_20h50m25s.GameDump"));
    EXPECT_EQ(program::get_dump_standard_path("Replays/replay_", true, "_120frames.ReplayData"),
              folder.path("Replays/replay_" + version_part() + "CRASH_online_host_2p_story_t1_s3_Hard__2026_Dec15_20h50m25s_120frames.ReplayData"));
}

TEST_F(DumpFileNames, EachKindOfGameNamesItself)
{
    using program::DumpNameContext;
    // Parts that are not known are left out together with their underscore, and an empty context
    // leaves only version and time. A level test is named by the last part of its path:
    // "Levels/Act1/dock_fight" gives "dock_fight".
    const struct {
        DumpNameContext context;
        bool isCrash;
        std::string middle;
    } cases[] = {
        {DumpNameContext{}, false, ""},
        {DumpNameContext{program::RecordingRole::offline, 1, program::VersusName{4}}, false, "1p_versus_a4_"},
        {DumpNameContext{program::RecordingRole::client, 3, program::LevelTestName{"Levels/Act1/dock_fight"}}, true,
         "CRASH_online_client_3p_test_dock_fight_"},
        {DumpNameContext{std::nullopt, std::nullopt, program::RunName{"arcade", 0, 7, "Easy"}}, false, "arcade_t0_s7_Easy_"},
    };
    for (const auto& c : cases) {
        // The handler refers to c instead of copying it, so the path has to be asked for within
        // the same pass of the loop.
        program::dumpNameContextHandler = [&] { return c.context; };
        EXPECT_EQ(program::get_dump_standard_path("gamedump_", c.isCrash, ".GameDump"),
                  folder.path("gamedump_" + version_part() + c.middle + "_2026_Dec15_20h50m25s.GameDump"));
    }
}

TEST_F(DumpFileNames, TwoFilesInOneSecondKeepBothNames)
{
    const std::string first = program::get_dump_standard_path("gamedump_", false, ".GameDump");
    // The name counts as taken only once the file exists on disk. Without this write the second
    // call would find nothing in its way and return the same path.
    write_text_file(first, "first");
    const std::string second = program::get_dump_standard_path("gamedump_", false, ".GameDump");
    EXPECT_EQ(second, folder.path("gamedump_" + version_part() + "_2026_Dec15_20h50m25s_2.GameDump"));
    // The check sees the whole name: a replay of that second is not a clash.
    EXPECT_EQ(program::get_dump_standard_path("gamedump_", false, "_5frames.ReplayData"),
              folder.path("gamedump_" + version_part() + "_2026_Dec15_20h50m25s_5frames.ReplayData"));
}
