/*
 * Checks where the game looks for its data folder and where it puts its save files. The data
 * folder is chosen once and then remembered for the whole process, so the fixture clears that
 * choice before and after each test and builds a scratch tree for the relative paths. The save
 * path depends on the platform name and on environment variables, which the last test sets itself.
 */
#include "framework/data_folders.h"

#include "core/exceptions.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch tree root/work/run as the working directory, so that "../data"
// is root/work/data and "../../KEX4/.bin.build/data" is root/KEX4/.bin.build/data.
class DataFolderChoice : public testing::Test {
protected:
    void SetUp() override
    {
        _previous = fs::current_path();
        // The process id keeps test programs that run at the same time out of each other's tree.
        _root = fs::temp_directory_path() / ("kex_data_folder_test_" + std::to_string(::getpid()));
        fs::create_directories(_root / "work" / "run");
        fs::current_path(_root / "work" / "run");
        platform::set_data_folder_for_tests(std::nullopt);
    }
    void TearDown() override
    {
        // The order matters: the remembered choice is cleared so that no later test inherits it,
        // and the old working directory is restored before the tree that contains the current one
        // is removed.
        platform::set_data_folder_for_tests(std::nullopt);
        fs::current_path(_previous);
        fs::remove_all(_root);
    }
    void make(const fs::path& relative) { fs::create_directories(_root / relative); }
    // Returns the message of the failure, or an empty string when a folder was found.
    std::string data_folder_error()
    {
        try {
            platform::get_data_folder();
        } catch (const Exception& e) {
            return e.message();
        }
        return "";
    }

    fs::path _previous;
    fs::path _root;
};

}  // namespace

TEST_F(DataFolderChoice, ShippedFolderIsTheFallbackAndMustExist)
{
    EXPECT_EQ(data_folder_error(), "Could not find data folder: ../data");
    // Creating the folder after a failed lookup is enough for the next call to succeed, so an
    // earlier failure does not stick.
    make("work/data");
    EXPECT_EQ(platform::get_data_folder(), "../data");
    make("work/KEX4/.bin.build/data");  // the choice is kept once made
    EXPECT_EQ(platform::get_data_folder(), "../data");
}

TEST_F(DataFolderChoice, DevelopmentFoldersComeFirstInOrder)
{
    make("work/data");
    make("KEX4/.bin.build/data");
    EXPECT_EQ(platform::get_data_folder(), "../../KEX4/.bin.build/data");

    // Without this reset the first choice would stay. After it, the folder beside the working
    // directory's parent wins over the one a level higher, although both exist.
    platform::set_data_folder_for_tests(std::nullopt);
    make("work/KEX4/.bin.build/data");
    EXPECT_EQ(platform::get_data_folder(), "../KEX4/.bin.build/data");

    fs::remove_all(_root / "work/KEX4");  // a chosen folder that goes away is reported, not replaced
    EXPECT_EQ(data_folder_error(), "Could not find data folder: ../KEX4/.bin.build/data");
}

TEST_F(DataFolderChoice, TestsCanPinTheFolder)
{
    make("pinned");
    platform::set_data_folder_for_tests((_root / "pinned").string());
    EXPECT_EQ(platform::get_data_folder(), (_root / "pinned").string());
    // A pinned folder must exist as well: the error names it, and the search does not fall back to
    // the usual places.
    platform::set_data_folder_for_tests((_root / "absent").string());
    EXPECT_EQ(data_folder_error(), "Could not find data folder: " + (_root / "absent").string());
}

TEST(SaveFilePath, FollowsThePlatformsPerUserDataFolder)
{
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", "/xdg/data");
    environment.set("HOME", "/home/player");
    // Both variables are set, and XDG_DATA_HOME wins over HOME on Linux. The Mac path below uses
    // HOME and ignores it.
    EXPECT_EQ(platform::get_save_file_path_for_platform("Linux", "Config.txt"), "/xdg/data/Kexorin 4 Save and Config/Config.txt");
    EXPECT_EQ(platform::get_save_file_path("Config.txt"), "/xdg/data/Kexorin 4 Save and Config/Config.txt");
    EXPECT_EQ(platform::get_save_file_path_for_platform("Linux", ""), "/xdg/data/Kexorin 4 Save and Config");
    EXPECT_EQ(platform::get_save_file_path_for_platform("Mac OS X", "Save.bin"),
              "/home/player/Library/Application Support/Kexorin 4 Save and Config/Save.bin");

    environment.set("XDG_DATA_HOME", "");
    EXPECT_EQ(platform::get_save_file_path_for_platform("Linux", "Config.txt"),
              "/home/player/.local/share/Kexorin 4 Save and Config/Config.txt");

    environment.set("XDG_DATA_HOME", nullptr);
    environment.set("HOME", nullptr);
    // With neither variable set, the home folder depends on the machine, so only the start and the
    // end of the path are checked.
    const std::string fallback = platform::get_save_file_path_for_platform("Linux", "Save.bin");
    EXPECT_EQ(fallback.rfind('/', 0), 0u) << fallback;  // the account's home folder, an absolute path
    EXPECT_TRUE(fallback.ends_with("/.local/share/Kexorin 4 Save and Config/Save.bin")) << fallback;

    try {
        platform::get_save_file_path_for_platform("Windows", "Save.bin");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "SDL platform unhandled: Windows");
    }
}
