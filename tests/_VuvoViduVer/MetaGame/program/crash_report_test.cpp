/*
 * Checks the text built for a caught error, and the files, standard error output and message box
 * that come of showing it. Each test hands report_of a callable that throws, so the report
 * functions work on an error really thrown and still being handled. The fixture starts without a
 * desktop, and the last test sets one up again to reach the viewer step. The line markers and the
 * message box handler are program-wide state, so the tests that change them put them back.
 */
#include "_VuvoViduVer/MetaGame/program/crash_report.h"

#include "core/utils_checks.h"
#include "core/utils_version.h"
#include "framework/xna_message_box.h"
#include "support/diagnostics_fixture.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class CrashReport : public DiagnosticsFixture {
protected:
    CrashReport()
    {
        // No desktop: the report is never opened during tests.
        environment.set("DISPLAY", nullptr);
        environment.set("WAYLAND_DISPLAY", nullptr);
    }

    // The error a crash reports: an outer error wrapping two inner ones.
    static void throw_nested()
    {
        // Built from the inside out: each throw_with_nested runs inside a catch block and attaches
        // the error being handled there. "disk unplugged" ends up innermost and "Loading failed."
        // outermost, the one report_of catches.
        try {
            try {
                throw IOException("disk unplugged");
            } catch (...) {
                std::throw_with_nested(FormatException("Could not read the level."));
            }
        } catch (...) {
            std::throw_with_nested(InvalidOperationException("Loading failed."));
        }
    }

    // Both calls stay inside the handler, while the caught error is alive. Showing comes first,
    // and the returned text is built separately, so it is not the text that was written to disk. A
    // callable that throws nothing gives an empty string.
    template <class F>
    static std::string report_of(F failing, bool show)
    {
        try {
            failing();
        } catch (const std::exception& error) {
            if (show) program::show_error_report(error);
            return program::error_report_text(error);
        }
        return "";
    }

    ScopedEnvironment environment;
};

}  // namespace

TEST_F(CrashReport, TheReportTextListsTheErrorItsInnerErrorsEachWithItsFramesTheMarkersAndThePlatform)
{
    // Markers left by earlier code would add lines to the report's tail, which is compared below
    // with exactly one marker in it.
    utils::lineNumberByFile.Clear();
    utils::rec_line_number("program_update", 403);
    const std::string text = report_of(throw_nested, false);
    const std::string head =
        "Smells like Burned Chicken! We are sorry for the inconvenience.\r\n\r\n"
        "Please post this crash log on the Steam forums, we will try our best to resolve it.\r\n\r\n"
        "$$GAME_DUMP_MESSAGE$$\r\n\r\n"
        "Remedy(s) to try: \r\n- Update your graphics drivers.\r\n\r\n- Restart your computer.\r\n\r\n"
        "- Uninstall and reinstall the game.\r\n\r\n" +
        utils::get_version_identifier(" ", std::nullopt) + "\n\n";
    EXPECT_TRUE(text.starts_with(head)) << text;
    // Each error, outermost first, then the frames where it was made: all
    // three in the function that threw them, below it the test.
    size_t from = head.size();
    // Moving `from` past each match makes the order count: an inner error listed before its outer
    // one would not be found.
    for (const char* error : {"InvalidOperationException Loading failed. \r\n ",
                              "\r\n\r\n\r\nInner Exception\r\n\r\nCould not read the level.\r\n",
                              "\r\n\r\n\r\nInner Exception\r\n\r\ndisk unplugged\r\n"}) {
        const size_t at = text.find(error, from);
        ASSERT_NE(at, std::string::npos) << "no \"" << error << "\" in\n" << text.substr(from);
        from = at + std::strlen(error);
        const size_t thrower = text.find("   at (anonymous namespace)::CrashReport::throw_nested() in ", from);
        EXPECT_NE(thrower, std::string::npos) << text.substr(from);
        EXPECT_NE(text.find("crash_report_test.cpp:line ", thrower), std::string::npos) << text.substr(from);
        // Both searches must meet the same next heading. If the thrower's frame stood under a
        // later error, the first search would stop at a heading before it. For the last error both
        // return npos, which also compares equal.
        EXPECT_EQ(text.find("Inner Exception", from), text.find("Inner Exception", thrower)) << "frames of another error";
    }
    EXPECT_TRUE(text.ends_with("\n\nprogram_update line: 403\n\r\n\r\nLinux")) << text;
    utils::lineNumberByFile.Clear();
}

TEST_F(CrashReport, AnErrorOfTheStandardLibrarysOwnKindsHasNoFrames)
{
    const std::string text = report_of([] { throw std::out_of_range("past the end"); }, false);
    // The line breaks follow the message directly, so a frame line in between would break the
    // match.
    EXPECT_NE(text.find("std::out_of_range past the end \r\n \n\n"), std::string::npos) << text;
}

TEST_F(CrashReport, ACrashWritesTheReportWithTheDumpsPathAndTheDump)
{
    report_of([] { throw Exception(""); }, true);  // an empty message is still a report
    const std::vector<std::string> files = saved_files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "crash_2026_Dec15_20h50m25s.txt");
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(files[1].rfind("gamedump_", 0), 0u);
    EXPECT_NE(files[1].find("CRASH_"), std::string::npos);
    const std::string report = read_text_file(folder.path(files[0]));
    EXPECT_NE(report.find("You can also send us the file\n" + folder.path(files[1]) + "\nto " + std::string(program::supportContactAddress)),
              std::string::npos);
    // The plain report text still carries this mark, as the first test expects; in the written
    // file the dump message has taken its place.
    EXPECT_EQ(report.find(program::gameDumpMessageMark), std::string::npos);
}

TEST_F(CrashReport, AFailingDumpIsToldInTheReport)
{
    // This value makes serializing the dump fail, so the report is the only file left.
    game_dump::readers.session = [](GameDump& dump) { dump.onlineGlobalMode = static_cast<online::GlobalModeEnum>(7); };
    report_of(throw_nested, true);
    const std::vector<std::string> files = saved_files();
    ASSERT_EQ(files.size(), 1u);
    const std::string report = read_text_file(folder.path(files[0]));
    EXPECT_NE(report.find("Could not generate dump file: bin_serialize_to_memory "), std::string::npos);
}

TEST_F(CrashReport, WithAnUnwritableSaveFolderTheReportGoesToStandardError)
{
    // With the folder gone the dump cannot be written either, so the printed report carries that
    // failure as well as the error.
    fs::remove_all(folder.path(""));
    testing::internal::CaptureStderr();
    report_of(throw_nested, true);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Smells like Burned Chicken!"), std::string::npos);
    EXPECT_NE(printed.find("Could not generate dump file: File.WriteAllBytes "), std::string::npos);
    EXPECT_NE(printed.find("InvalidOperationException Loading failed."), std::string::npos);
}

TEST_F(CrashReport, WhenNoViewerCanBeStartedABoxNamesTheReportsPath)
{
    // A desktop without "xdg-open".
    environment.set("DISPLAY", ":0");
    // Nothing creates this folder, so a search along PATH finds no program to start.
    environment.set("PATH", folder.path("no-programs-here").c_str());
    std::vector<std::pair<std::string, std::string>> boxes;
    // The handler is global and the lambda refers to the local `boxes`, so it must be put back
    // before the test returns.
    const xna::MessageBoxHandler previous = xna::messageBoxHandler;
    xna::messageBoxHandler = [&](const std::string& title, const std::string& message) { boxes.emplace_back(title, message); };
    report_of(throw_nested, true);
    xna::messageBoxHandler = previous;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Crash report");
    EXPECT_EQ(boxes[0].second, program::report_location_text(folder.path("crash_2026_Dec15_20h50m25s.txt")));
    // The line above compares with the program's own function; this one checks independently that
    // the path stands on a line by itself.
    EXPECT_NE(boxes[0].second.find("\n" + folder.path("crash_2026_Dec15_20h50m25s.txt") + "\n"), std::string::npos);
}
