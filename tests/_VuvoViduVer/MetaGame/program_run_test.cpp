// The real program, run as a process over data folders written by the
// data-folder tool, headless and for a set number of frames.

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using test_support::run_program;

// A data folder from the tool, a home for the save folder, and the program.
struct ProgramFolders {
    // Comes before the strings because members are initialised in the order of declaration and
    // both data and home are built from it.
    TempFolder root;
    std::string data = root / "data";
    std::string home = root / "home";
    std::string saveFolder = home + "/.local/share/Kexorin 4 Save and Config";

    ProgramFolders()
    {
        std::filesystem::create_directories(home);
        const auto tool = run_program(KEX_MAKE_DATA_FOLDER, {data}, {}, root.path().string(), std::chrono::seconds(60));
        // A non-fatal check: a failed tool run is reported with its output, and the test body
        // still goes on.
        EXPECT_EQ(tool.exitCode, 0) << tool.output;
    }

    test_support::ProgramRun run(std::vector<std::string> args)
    {
        // XDG_DATA_HOME is passed empty so that, by the XDG convention, the data home falls back
        // to .local/share under HOME, which is where saveFolder points.
        args.insert(args.end(), {"-headless", "-data", data});
        return run_program(KEX4_PROGRAM, args, {"HOME=" + home, "XDG_DATA_HOME="}, root.path().string(),
                           std::chrono::seconds(120));
    }
};

bool has(const std::string& output, const std::string& text)
{
    return output.find(text) != std::string::npos;
}

}  // namespace

TEST(ProgramRun, BadDataFoldersEndTheStartWithAnErrorNamingWhatIsMissingAndKeepTheSaveFolder)
{
    struct Case {
        const char* name;
        // The damage itself returns the text, since two of the messages contain the data path,
        // which is known only once the case's folders exist.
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
             // A plain file takes the folder's name, so no directory can be created at that path.
             std::filesystem::remove_all(f.saveFolder);
             write_text_file(f.saveFolder, "not a folder");
             return std::string("Can not create save directory.\nAn error occured while creating the game save data at");
         }},
        {"truncated bigfile",
         [](ProgramFolders& f) {
             std::filesystem::resize_file(f.data + "/bigfile", 10);
             return "Could not read the data folder " + f.data + ": ";
         }},
    };
    for (const Case& c : cases) {
        // The damage is destructive, so each case gets new folders. keep.txt is written before the
        // damage and the run, so that its text afterwards shows whether the start left it alone.
        ProgramFolders folders;
        std::filesystem::create_directories(folders.saveFolder);
        write_text_file(folders.saveFolder + "/keep.txt", "player's file");
        const std::string expected = c.damage(folders);
        const auto run = folders.run({"-frames", "30"});
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        EXPECT_TRUE(has(run.output, expected)) << c.name << ": no \"" << expected << "\" in\n" << run.output;
        // Not so for the case that put a file in the folder's place: its damage already deleted
        // keep.txt.
        if (std::filesystem::is_directory(folders.saveFolder))
            EXPECT_EQ(read_text_file(folders.saveFolder + "/keep.txt"), "player's file") << c.name;
    }
}
