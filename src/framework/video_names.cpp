/*
 * Builds paths of video files below the data folder and tests the names; video_file_path checks
 * nothing itself.
 */
#include "framework/video_names.h"

#include "framework/data_folders.h"

#include <filesystem>

namespace platform {

std::string get_video_folder_path()
{
    return (std::filesystem::path(get_data_folder()) / "videos").string();
}

bool is_plain_video_name(std::string_view name)
{
    // The length 3 keeps the final NUL in the searched set; without it the view would end before
    // it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string video_file_path(std::string_view name)
{
    return get_video_folder_path() + "/" + std::string(name) + ".ogv";
}

bool video_exists(std::string_view name)
{
    std::error_code ignored;
    // A lookup failure goes into the error code and reads as false instead of throwing.
    return is_plain_video_name(name) && std::filesystem::is_regular_file(video_file_path(name), ignored);
}

}  // namespace platform
