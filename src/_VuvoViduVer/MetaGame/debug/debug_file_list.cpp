/*
 * Collects the regular files of one extension directly inside a folder and sorts them by path;
 * files_with_extension turns the missing-folder case of try_list_files into an empty list.
 */
#include "_VuvoViduVer/MetaGame/debug/debug_file_list.h"

#include <algorithm>
#include <system_error>

namespace program {

std::optional<std::vector<std::filesystem::path>> try_list_files(const std::filesystem::path& folder, std::string_view extension)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::vector<std::filesystem::path> files;
    // The match is exact, so the extension is passed with its dot and its case counts: ".ogv" does
    // not match "a.OGV".
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> files_with_extension(const std::filesystem::path& folder, std::string_view extension)
{
    return try_list_files(folder, extension).value_or(std::vector<std::filesystem::path>());
}

}  // namespace program
