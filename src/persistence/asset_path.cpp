/*
 * Checks asset paths character by character and part by part, and joins a path to its folder only
 * after that check has passed. Nothing touches the file system.
 */
#include "persistence/asset_path.h"

#include "core/exceptions.h"

namespace asset_path {

namespace {

[[noreturn]] void refuse(std::string_view path)
{
    std::string shown;
    for (const char c : path) {
        if (c == '\0') shown += "\\0";
        else shown += c;
    }
    throw ArgumentException("Invalid asset path: " + shown, "path");
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

void validate_relative_path(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos) refuse(path);
    if (!path.empty() && is_separator(path.front())) refuse(path);
    if (path.size() >= 2 && path[1] == ':') refuse(path);
    size_t start = 0;
    // The bound includes size() so that the part after a final separator is checked too: "a/"
    // gives "a", then an empty part at 2, and stops at 3.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (path.substr(start, end - start) == "..") refuse(path);
        start = end + 1;
    }
}

std::string join_data_path(const std::string& folder, std::string_view relativePath)
{
    validate_relative_path(relativePath);
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += relativePath;
    return joined;
}

}  // namespace asset_path
