/*
 * Checks when a report is handed to xdg-open and what the caller is told. The fixture puts a fake
 * opener in a temporary folder and clears both display variables, so a test must set one to
 * simulate a desktop session. The arguments file the opener leaves behind shows whether it ran and
 * with what.
 */
#include "framework/report_viewer.h"

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A stand-in "xdg-open" first on PATH that writes its arguments, one per
// line, next to itself.
class ReportViewer : public testing::Test {
protected:
    ReportViewer()
    {
        write_text_file(folder / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments\"\n");
        std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
        // The old PATH stays behind the folder because the script itself needs dirname.
        environment.set("PATH", (folder.path().string() + ":" + std::getenv("PATH")).c_str());
        environment.set("DISPLAY", nullptr);
        environment.set("WAYLAND_DISPLAY", nullptr);
    }
    bool opener_ran() const { return std::filesystem::exists(folder / "arguments"); }

    TempFolder folder;
    ScopedEnvironment environment;
};

}  // namespace

TEST_F(ReportViewer, OpensThePathAsOneArgumentInADesktopSession)
{
    environment.set("DISPLAY", ":0");
    // Spaces, a semicolon, a variable and quotes would split or change the path if a shell read
    // it; one unchanged line proves it did not.
    const std::string path = "/tmp/crash report; rm -rf $HOME \"quoted\".txt";
    EXPECT_TRUE(platform::open_in_desktop_viewer(path));
    EXPECT_EQ(read_text_file(folder / "arguments"), path + "\n");
}

TEST_F(ReportViewer, OpensNothingOutsideADesktopSession)
{
    // Set but empty counts as no session.
    environment.set("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(platform::open_in_desktop_viewer("/tmp/report.txt"));
    EXPECT_FALSE(opener_ran());
}

TEST_F(ReportViewer, AMissingOpenerIsNoError)
{
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    environment.set("PATH", "/nonexistent");
    EXPECT_FALSE(platform::open_in_desktop_viewer("/tmp/report.txt"));
}

TEST_F(ReportViewer, AnOpenerThatFindsNoViewerShowsNothing)
{
    environment.set("DISPLAY", ":0");
    // This opener leaves its mark before failing, so the test can tell a nonzero exit from an
    // opener that never started.
    write_text_file(folder / "xdg-open", "#!/bin/sh\ntouch \"$(dirname \"$0\")/arguments\"\nexit 3\n");
    EXPECT_FALSE(platform::open_in_desktop_viewer("/tmp/report.txt"));
    EXPECT_TRUE(opener_ran());
}
