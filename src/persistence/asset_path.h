#pragma once
// Asset paths as files see them. An asset path is relative to the data
// folder, "/"-separated and without extension; it comes from data and, later,
// from the network, so it is checked before it is ever joined to a folder:
// validate_relative_path refuses a path that could leave the data folder or
// cut the file name short: an absolute path ("/..." or a drive "C:..."), a
// path with a ".." part (separated by "/" or "\"), or one holding a NUL
// character. The error is ArgumentException "Invalid asset path: " + path
// (a NUL shown as "\0").
//
// join_data_path validates, then joins folder and relative path with "/".
//
// Pure functions of their arguments; any thread.

#include <string>
#include <string_view>

namespace asset_path {

void validate_relative_path(std::string_view path);
std::string join_data_path(const std::string& folder, std::string_view relativePath);

}  // namespace asset_path
