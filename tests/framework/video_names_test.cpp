/*
 * Checks how a video's name maps to a file in the videos folder, and that names with path parts
 * are refused. The fixture points the process-wide data folder at a temporary one and resets it
 * afterwards.
 */
#include "framework/video_names.h"

#include "framework/data_folders.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class VideoNames : public testing::Test {
protected:
    VideoNames()
    {
        std::filesystem::create_directories(data / "videos");
        write_text_file(data / "videos/intro.ogv", "");
        // Lies where "../secret" would lead, so that name must fail for its form and not for a
        // missing file.
        write_text_file(data / "secret.ogv", "");
        platform::set_data_folder_for_tests(data.path().string());
    }
    ~VideoNames() override { platform::set_data_folder_for_tests(std::nullopt); }

    TempFolder data;
};

}  // namespace

TEST_F(VideoNames, AVideoIsItsNameWithOgvInTheVideosFolder)
{
    EXPECT_EQ(platform::get_video_folder_path(), data / "videos");
    EXPECT_TRUE(platform::video_exists("intro"));
    EXPECT_FALSE(platform::video_exists("intro.ogv"));  // the name comes without its extension
    EXPECT_FALSE(platform::video_exists("outro"));
}

TEST_F(VideoNames, OnlyPlainFileNamesNameAVideo)
{
    write_text_file(data / "videos/...ogv", "");
    // The explicit length keeps the embedded NUL, at which a C string would end and find
    // intro.ogv.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../secret", "/tmp/intro", "videos/intro", "..\\secret", std::string("intro\0x", 7)})
        EXPECT_FALSE(platform::video_exists(name)) << name;
    EXPECT_TRUE(platform::is_plain_video_name("Stage 2 intro (ja)"));
}
