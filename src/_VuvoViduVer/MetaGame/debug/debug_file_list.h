#pragma once
// The files of one extension directly inside a folder, by name (a listing
// order that does not depend on the file system); none when the folder does
// not exist or cannot be read.
//
// Any thread.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace program {

// None when the folder is missing.
std::optional<std::vector<std::filesystem::path>> try_list_files(const std::filesystem::path& folder, std::string_view extension);
std::vector<std::filesystem::path> files_with_extension(const std::filesystem::path& folder, std::string_view extension);

}  // namespace program
