// The real program, run as a process over data folders written by the
// data-folder tool, headless and for a set number of frames.

#include "schema/global_assets_data.h"

#include "_VuvoViduVer/MetaGame/program_folders.h"
#include "support/asset_test_records.h"
#include "support/data_folder_builder.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/unreadable_kinds.h"
#include "support/x11_windows.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using test_support::run_program;

bool has(const std::string& output, const std::string& text)
{
    return output.find(text) != std::string::npos;
}

}  // namespace

// Follows a whole run through its printed output: the start-up steps in their order, then the
// summary. The frame limit is what ends the process, as nobody presses a key or closes a window.
TEST(ProgramRun, RunsHeadlessForAFewHundredFramesAndEndsWithItsSummary)
{
    ProgramFolders folders;
    const auto run = folders.run({"-frames", "300"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The sample folder's title layout loads, makes a tree and draws without a complaint.
    EXPECT_EQ(run.output.find("DataError"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    std::vector<std::string> expected = {"Brenvik Engine 2.02", "[High-Perf GPU] opencl.dll not found",
                                         "[FNA info] Platform: headless, graphics: Recording, renderer: none"};
    for (const char* step : {"quickInit", "assetCache", "wwise", "preLoading", "loading", "overAndOut"}) {
        // The root asset's line has to come before the line that reports the loading step done, so
        // it goes into the list just ahead of it.
        if (std::string(step) == "loading") expected.push_back("[Startup] Root asset MetaGameConfig loaded.");
        expected.push_back(std::string("[Startup] Start-up step ") + step + " done.");
    }
    // One text spans two lines here, so the tick count must follow directly after the frame count.
    expected.insert(expected.end(), {"Frames drawn: 300\nTicks run: ",
                                     "Start-up time: ", "Graphics: Recording, renderer: none",
                                     "Data folder: " + folders.data, "Save folder: " + folders.saveFolder,
                                     // The sample's three-second intro video, then the title, which
                                     // waits for a press that never comes here.
                                     "Main-menu screens: program::TitleScreen\n"});
    size_t from = 0;
    for (const std::string& line : expected) {  // in this order
        // The search starts behind the previous hit, so a line printed too early counts as
        // missing. After a miss the start stays where it was, and the remaining lines are still
        // checked against the last one found.
        const size_t at = run.output.find(line, from);
        EXPECT_NE(at, std::string::npos) << "no \"" << line << "\" after what came before in\n" << run.output;
        if (at != std::string::npos) from = at + line.size();
    }
}

TEST(ProgramRun, OpensAnOpenGlWindowWhereThereIsADisplay)
{
    XvfbDisplay display(1280, 800, 24);
    SKIP_OR_FAIL_WITHOUT(display);
    ProgramFolders folders;
    // The second argument is the headless switch; false lets the program open its window on the
    // display made above.
    const auto run = folders.run({"-frames", "60"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(has(run.output, "Platform: SDL2 window, graphics: OpenGL")) << run.output;
    EXPECT_TRUE(has(run.output, "Frames drawn: 60\n")) << run.output;
    // The renderer's name depends on the machine, so the text stops before it.
    EXPECT_TRUE(has(run.output, "Graphics: OpenGL, renderer: ")) << run.output;
}

// Ends the program by signal and expects the ordinary ending: exit code 0 and the printed summary,
// not a process killed halfway.
TEST(ProgramRun, SigtermSigintAndSighupEndEveryModeLikeClosingTheWindow)
{
    XvfbDisplay display(1280, 800, 24);
    struct Case {
        bool headless;
        int signal;
    };
    for (const Case c : {Case{true, SIGTERM}, Case{true, SIGINT}, Case{true, SIGHUP}, Case{false, SIGTERM}, Case{false, SIGINT}}) {
        // Without a display the window cases are passed over but the headless ones still run. That
        // is why the skip macro stands at the end of this test and not at its start.
        if (!c.headless && !display.available()) continue;
        const std::string name = std::string(c.headless ? "headless, " : "window, ") + strsignal(c.signal);
        ProgramFolders folders;
        // No frame limit is given, so the signal alone can end the run; a program that ignored it
        // would show up as timed out. Waiting for the last start-up step makes the signal arrive
        // after start-up is done.
        const auto run = folders.run({}, c.headless, test_support::SignalAfterOutput{c.signal, "Start-up step overAndOut done."});
        EXPECT_FALSE(run.timedOut) << name;
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output;
        EXPECT_TRUE(has(run.output, "Frames drawn: ")) << name << "\n" << run.output;
        EXPECT_TRUE(has(run.output, "Save folder: " + folders.saveFolder)) << name << "\n" << run.output;
    }
    SKIP_OR_FAIL_WITHOUT(display);
}

TEST(ProgramRun, MissingFilesComeBackAndAForcedDriverThatCannotStartFallsBackForGood)
{
    ProgramFolders folders;
    // The first run writes the settings and the save that the later steps change or remove.
    ASSERT_EQ(folders.run({"-frames", "5"}).exitCode, 0);
    const std::string config = folders.saveFolder + "/Config.txt";
    std::string text = read_text_file(config);
    const size_t line = text.find("graphicApi: 0");
    ASSERT_NE(line, std::string::npos) << text;
    // 13 is the length of "graphicApi: 0", so the replacement swaps the digit and leaves the rest
    // of the file alone.
    text.replace(line, 13, "graphicApi: 2");  // D3D11
    write_text_file(config, text);
    std::filesystem::remove(folders.saveFolder + "/Save.bin");

    const auto forced = folders.run({"-frames", "5"});
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_TRUE(has(forced.output, "[FNA error] The graphics driver D3D11 is not available")) << forced.output;
    // The fallback is also written to the settings, so the next start no longer asks for the
    // driver that failed.
    EXPECT_TRUE(has(read_text_file(config), "graphicApi: 0"));
    EXPECT_TRUE(std::filesystem::exists(folders.saveFolder + "/Save.bin"));

    std::filesystem::remove(config);
    EXPECT_EQ(folders.run({"-frames", "5"}).exitCode, 0);
    EXPECT_TRUE(has(read_text_file(config), "isFullScreen: "));  // written again with its defaults
}

// Each form a crash, a full disk or a hostile folder leaves of "Save.bin":
// the start-up opens the recovery box at once, offering the last save
// ("Save.temp.bin"); headless nobody answers, which is "Exit": exit code 1,
// with nothing written over.
TEST(ProgramRun, ADamagedSaveBinOpensTheRecoveryBoxAtOnceAndNothingIsWrittenOver)
{
    ProgramFolders folders;
    ASSERT_EQ(folders.run({"-frames", "5"}).exitCode, 0);
    const std::string saveBin = folders.saveFolder + "/Save.bin";
    const std::string temporary = folders.saveFolder + "/Save.temp.bin";
    // The good bytes serve twice: the cut and flipped kinds are made from them, and after a run
    // the backup must still equal them.
    const std::string last = read_text_file(temporary);
    ASSERT_FALSE(last.empty());
    std::string flipped = last;
    flipped[0] |= 0x07;  // the first field's wire type 7, which no field has
    // An entry holds a name, whether it makes a regular file, and the function that puts the
    // damage at a path.
    std::vector<test_support::UnreadableKind> kinds = {
        {"empty", true, [](const std::string& path) { write_text_file(path, ""); }},
        {"cut", true, [&](const std::string& path) { write_text_file(path, last.substr(0, last.size() / 2)); }},
        {"flipped", true, [&](const std::string& path) { write_text_file(path, flipped); }},
    };
    // 3 << 30 is 3221225472, more than a 32-bit int holds, hence the int64_t. The shared kinds
    // join the three above so that one loop checks them all.
    for (auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) kinds.push_back(std::move(kind));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // What the previous kind left has to go first, since it may not be a regular file that
        // could simply be written over.
        std::filesystem::remove(saveBin);
        kind.make(saveBin);
        // symlink_status looks at the entry itself and doesn't follow a link, so a link replaced
        // by a file would be noticed.
        const auto before = std::filesystem::symlink_status(saveBin).type();
        // Contents are read back for regular files under 1000 bytes. This keeps the test from
        // opening something that isn't a file or loading 3 GiB; for those the unchanged type is
        // the check.
        const std::string beforeBytes = std::filesystem::is_regular_file(saveBin) && std::filesystem::file_size(saveBin) < 1000
                                            ? read_text_file(saveBin)
                                            : "";
        const auto run = folders.run({"-frames", "5"});
        EXPECT_FALSE(run.timedOut);
        // Headless, the box can't be shown, so its text is printed instead and the unanswered
        // question ends the run with code 1.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(has(run.output, "Could not show the message box \"Error reading game save\": An error occured while "
                                    "reading the save data file \"" + saveBin + "\", it may be corrupted.\r\n\r\nA backup exists from "))
            << run.output;
        EXPECT_EQ(read_text_file(temporary), last);
        EXPECT_EQ(std::filesystem::symlink_status(saveBin).type(), before);
        if (!beforeBytes.empty()) {
            EXPECT_EQ(read_text_file(saveBin), beforeBytes);
        }
    }
}

// A "Config.txt" no settings file can be is refused unread (the start-up
// neither hangs nor reads gigabytes) and moved aside; the program runs on
// the defaults and writes a settings file in its place.
TEST(ProgramRun, WhatNoSettingsFileCanBeIsMovedAsideAndTheProgramRunsOnTheDefaults)
{
    ProgramFolders folders;
    ASSERT_EQ(folders.run({"-frames", "5"}).exitCode, 0);
    const std::string config = folders.saveFolder + "/Config.txt";
    for (const auto& kind : test_support::unreadable_kinds(int64_t{3} << 30)) {
        SCOPED_TRACE(kind.name);
        // On a second pass this removes the defaults file the program wrote in the pass before.
        std::filesystem::remove(config);
        kind.make(config);
        const auto made = std::filesystem::symlink_status(config).type();
        const auto run = folders.run({"-frames", "5"});
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The reason depends on the kind: a regular file is refused for its size, 3 << 30 =
        // 3221225472 bytes, and anything else for not being a regular file.
        EXPECT_TRUE(has(run.output, "Could not read file: " + config + ". " +
                                        (kind.regular ? "3221225472 bytes, more than a file of its kind can hold"
                                                      : "Not a regular file: '" + config + "'")))
            << run.output;
        // The moved entry must have the type that was made, so a link or other special entry is
        // moved as it is and not copied as content. The .bad entry of one pass is still there in
        // the next, so the move has to cope with a taken name.
        EXPECT_EQ(std::filesystem::symlink_status(config + ".bad").type(), made);
        EXPECT_TRUE(has(read_text_file(config), "isFullScreen: "));
    }
}

TEST(ProgramRun, BadDataFoldersEndTheStartWithAnErrorNamingWhatIsMissingAndKeepTheSaveFolder)
{
    struct Case {
        const char* name;
        // The text is built by the function because the paths differ with each ProgramFolders and
        // are known once it exists.
        std::function<std::string(ProgramFolders&)> damage;  // returns the text the error must hold
    };
    const Case cases[] = {
        {"missing data folder",
         [](ProgramFolders& f) {
             std::filesystem::remove_all(f.data);
             return "Could not find data folder: " + f.data;
         }},
        {"save folder taken by a file",
         [](ProgramFolders& f) {
             std::filesystem::remove_all(f.saveFolder);
             write_text_file(f.saveFolder, "not a folder");
             return std::string("Can not create save directory.\nAn error occured while creating the game save data at");
         }},
        {"missing MetaGameConfig",
         [](ProgramFolders& f) {
             test_support::install_asset_record_model();
             test_support::DataFolder without;
             // This data folder is valid but holds GlobalAssets alone, so the start gets past
             // reading the bigfile and fails at the root asset that isn't in it.
             without.write_bigfile({data_container::record_entry("GlobalAssets", box(std::make_shared<GlobalAssetsData>())),
                                    data_container::dependencies_entry({})});
             // copy_file fails on an existing target by default, and the sample bigfile is already
             // there.
             std::filesystem::copy_file(without.path() + "/bigfile", f.data + "/bigfile",
                                        std::filesystem::copy_options::overwrite_existing);
             return std::string("MetaGameConfig");
         }},
        {"missing shader file",
         [](ProgramFolders& f) {
             std::filesystem::remove(f.data + "/shader/glow.xnb");
             return std::string("Asset Stream not found shader/glow of type ShaderProxy");
         }},
        {"empty data folder",
         [](ProgramFolders& f) {
             std::filesystem::remove_all(f.data);
             std::filesystem::create_directories(f.data);
             return "Could not read the data folder " + f.data + ": Could not find file '" + f.data + "/bigfile'.";
         }},
        {"truncated bigfile",
         [](ProgramFolders& f) {
             // Ten bytes are left, so the file exists but is cut short. The expected text ends at
             // the colon and leaves the reader's own reason open.
             std::filesystem::resize_file(f.data + "/bigfile", 10);
             return "Could not read the data folder " + f.data + ": ";
         }},
    };
    for (const Case& c : cases) {
        ProgramFolders folders;
        std::filesystem::create_directories(folders.saveFolder);
        // Written before the damage and the run, so it stands for what a player already had in the
        // folder; a failed start must not clear it.
        write_text_file(folders.saveFolder + "/keep.txt", "player's file");
        const std::string expected = c.damage(folders);
        const auto run = folders.run({"-frames", "30"});
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        // On the console too, not only in a report the player has to open.
        EXPECT_TRUE(has(run.output, expected)) << c.name << ": no \"" << expected << "\" in\n" << run.output;
        // In the case where a file took the folder's place, the damage itself removed keep.txt, so
        // there is nothing to compare.
        if (std::filesystem::is_directory(folders.saveFolder)) {
            EXPECT_EQ(read_text_file(folders.saveFolder + "/keep.txt"), "player's file") << c.name;
        }
    }
}

// Plays the user's part on a real display: waits for the error box, closes it, and then checks
// that the same title and text were printed and that the exit code is 1.
TEST(ProgramRun, ADamagedDataFolderShowsItsBoxOnTheDisplayPrintsItAndEndsWithExitCodeOne)
{
    XvfbDisplay display(1280, 800, 24);
    SKIP_OR_FAIL_WITHOUT(display);
    struct Case {
        const char* name;
        std::function<std::string(ProgramFolders&)> damage;  // returns the text the box must hold
    };
    const Case cases[] = {
        {"missing data folder",
         [](ProgramFolders& f) {
             std::filesystem::remove_all(f.data);
             return "Could not find data folder: " + f.data;
         }},
        {"empty bigfile",
         [](ProgramFolders& f) {
             write_text_file(f.data + "/bigfile", "");
             return "Could not read the data folder " + f.data + ": ";
         }},
        {"empty textures",
         [](ProgramFolders& f) {
             write_text_file(f.data + "/textures", "");
             return "Could not read the data folder " + f.data + ": Texture blob outside its container: ";
         }},
        {"empty texture_table",
         [](ProgramFolders& f) {
             write_text_file(f.data + "/texture_table", "");
             return "Could not read the data folder " + f.data + ": The texture table " + f.data + "/texture_table is empty";
         }},
    };
    const std::string title = "Can not read the game data.";
    for (const Case& c : cases) {
        ProgramFolders folders;
        const std::string expected = c.damage(folders);
        // The run blocks until the process ends, and the process waits for its box to be closed,
        // so it needs a thread of its own while this one works the window. The lambda uses folders
        // by reference; running.get() below finishes before folders is destroyed.
        auto running = std::async(std::launch::async, [&] { return folders.run({"-frames", "600"}, false); });
        // The box is a window of the test's X server; closed as a window manager would.
        const test_support::X11Windows server;
        const bool shown = server.wait_for(title, std::chrono::seconds(120));
        EXPECT_TRUE(shown) << c.name << ": no window titled \"" << title << "\"";
        // Without a box there is nothing to close, and the checks below still report how the run
        // ended.
        if (shown) {
            EXPECT_TRUE(server.request_close(title)) << c.name;
        }
        const auto run = running.get();
        EXPECT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        // The title and the text must be printed together, one line after the other, so the output
        // tells the same as the box.
        EXPECT_TRUE(has(run.output, title + "\n" + expected)) << c.name << ": no \"" << expected << "\" in\n" << run.output;
        EXPECT_FALSE(has(run.output, "Crash report written")) << c.name << ": a box, not a crash\n" << run.output;
    }
}

TEST(ProgramRun, OnABareServerTheStartFailureBoxTakesTheKeyboardAndEnterClosesIt)
{
    // No window manager: the box gets the focus only from the program.
    XvfbDisplay display(1280, 800, 24);
    SKIP_OR_FAIL_WITHOUT(display);
    ProgramFolders folders;
    std::filesystem::remove_all(folders.data);
    auto running = std::async(std::launch::async, [&] { return folders.run({"-frames", "600"}, false); });
    const test_support::X11Windows server;
    const std::string title = "Can not read the game data.";
    // Leaving the test here doesn't abandon the run: the future of std::async waits in its
    // destructor, and folders, declared earlier, lives until after that.
    ASSERT_TRUE(server.wait_for(title, std::chrono::seconds(120))) << "no window titled \"" << title << "\"";
    const bool focused = server.wait_for_focus(title, std::chrono::seconds(20));
    EXPECT_TRUE(focused) << "the box never had the keyboard";
    // A key press goes to the window with the focus, so Enter is of use only if the box has it.
    // Otherwise the box is asked to close, so that the process can end and running.get() return.
    if (focused) server.press_key(XK_Return);
    else server.request_close(title);
    const auto run = running.get();
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.output;
}

TEST(ProgramRun, TheTitlesTextsAreRenderedOnceEachOverManyFrames)
{
    ProgramFolders folders;
    // The texts are drawn with this font, so without it in the data folder there would be nothing
    // to count.
    if (!std::filesystem::exists(folders.data + "/DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // The title's two lines (the game's title and the press-start line, which
    // blinks), each rendered once however long the title waits for the press
    // that never comes here; the loading overlay's notice once at most
    // (start-up may still be loading once the root content is in). The
    // three-second intro video comes first: the program draws at most 60
    // frames a second, so it is over well before frame 300.
    for (const char* frames : {"300", "420"}) {
        // Two lengths with the same bounds: a text rendered anew in each frame would push the
        // count far above 3, and further still in the longer run.
        const auto run = folders.run({"-frames", frames});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("DataError"), std::string::npos) << run.output;
        const size_t line = run.output.find("Texts rendered: ");
        ASSERT_NE(line, std::string::npos) << run.output;
        // atoi reads the digits after the label and stops at the first other character, so the
        // rest of the output doesn't matter.
        const int rendered = std::atoi(run.output.c_str() + line + std::strlen("Texts rendered: "));
        // At least the title's two lines, at most those and the loading notice: 2 or 3.
        EXPECT_GE(rendered, 2) << frames << " frames\n" << run.output;
        EXPECT_LE(rendered, 3) << frames << " frames\n" << run.output;
    }
}
