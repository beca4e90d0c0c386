// The data-folder tool: two runs write the same bytes, and a folder it
// cannot write ends it with a message and exit 1, leaving no file of its own
// behind (each file is written beside its name, then renamed).

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

test_support::ProgramRun make_data_folder(const TempFolder& root, const std::string& folder)
{
    return test_support::run_program(KEX_MAKE_DATA_FOLDER, {folder}, {}, root.path().string(), std::chrono::seconds(60));
}

// Every file under `folder` by its path inside it, with the hash of its bytes.
std::map<std::string, uint64_t> file_hashes(const std::filesystem::path& folder)
{
    std::map<std::string, uint64_t> hashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        hashes[std::filesystem::relative(entry.path(), folder).string()] = XXH3_64bits(bytes.data(), bytes.size());
    }
    return hashes;
}

}  // namespace

TEST(DataFolderTool, TwoRunsWriteByteIdenticalFolders)
{
    TempFolder root;
    ASSERT_EQ(make_data_folder(root, root / "first").exitCode, 0);
    ASSERT_EQ(make_data_folder(root, root / "second").exitCode, 0);
    const auto first = file_hashes(root / "first");
    EXPECT_GT(first.size(), 20u);
    EXPECT_TRUE(first.contains("bigfile"));
    EXPECT_EQ(first, file_hashes(root / "second"));
    // Writing over a written folder changes nothing and leaves no temporary.
    ASSERT_EQ(make_data_folder(root, root / "first").exitCode, 0);
    EXPECT_EQ(file_hashes(root / "first"), first);
}

TEST(DataFolderTool, RefusesAFolderItCannotWriteAndLeavesNoFileBehind)
{
    TempFolder root;
    write_text_file(root / "a_file", "not a folder");
    std::filesystem::create_directories(root / "taken/textures");
    struct Case {
        const char* what;
        std::string folder;
    };
    const Case cases[] = {{"a file in the way of the folder", root / "a_file/data"},
                          {"a folder where the tool writes a file", root / "taken"},
                          {"a folder of the kernel's", "/proc/kex_data_folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = make_data_folder(root, c.folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("Could not write the data folder " + c.folder + ": could not write"), std::string::npos)
            << run.output;
    }
    EXPECT_EQ(read_text_file(root / "a_file"), "not a folder");
    // Only the folder that was in the way is left.
    EXPECT_EQ(file_hashes(root / "taken").size(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(root / "taken/textures"));
}

TEST(DataFolderTool, TakesNoOptionForTheFolderAndAnswersHelpWithItsUsage)
{
    TempFolder root;
    for (const char* option : {"--help", "-h", "--folder"}) {
        SCOPED_TRACE(option);
        const auto run = make_data_folder(root, option);
        EXPECT_EQ(run.exitCode, std::string(option) == "--folder" ? 1 : 0);
        EXPECT_NE(run.output.find("usage: "), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(root / option));
    }
    EXPECT_EQ(make_data_folder(root, "./-data").exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(root / "-data/bigfile"));
}
