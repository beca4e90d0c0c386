/*
 * Checks the machine description and its copy in dxdiag.txt. The fixture points XDG_DATA_HOME at
 * an empty temporary folder, and whether a test creates the save folder inside it decides between
 * success and the error text.
 */
#include "framework/system_info.h"

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The save folder of platform::get_save_file_path, inside a fresh folder.
class SystemInfo : public testing::Test {
protected:
    SystemInfo() { environment.set("XDG_DATA_HOME", root.path().c_str()); }
    std::string save_folder() const { return root / "Kexorin 4 Save and Config"; }

    TempFolder root;
    ScopedEnvironment environment;
};

}  // namespace

TEST_F(SystemInfo, DescribesTheMachineInDxdiagTxtWithoutItsNetworkName)
{
    std::filesystem::create_directories(save_folder());
    const std::string text = platform::get_system_info();
    EXPECT_EQ(read_text_file(save_folder() + "/dxdiag.txt"), text);
    for (const char* label : {"Operating system: Linux ", "Kernel build: ", "Machine: ", "Processor: ", "Logical processors: ", "Memory: "})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // One byte less than the zeroed buffer is offered, so the name stays terminated even if it is
    // cut.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(text.find(host), std::string::npos);
}

TEST_F(SystemInfo, AnUnwritableSaveFolderGivesTheErrorText)
{
    // No save folder was made: the file cannot be written.
    const std::string text = platform::get_system_info();
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind("Could not do dxdiag: IOException ", 0), 0u) << text;
    EXPECT_NE(text.find("dxdiag.txt"), std::string::npos) << text;
}
