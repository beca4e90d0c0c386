// libFuzzer target of asset-path joining: every input is an asset path as it
// comes from data (or, later, the network), joined to a data folder as the
// asset cache joins it. The join either refuses the path (ArgumentException)
// or gives a path that stays inside the folder, whose relative part the check
// accepts again and joins to the same path.

#include "fuzz_support.h"
#include "persistence/asset_path.h"

#include <filesystem>

namespace {

const std::string folder = "/data/folder";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view relative(reinterpret_cast<const char*>(data), size);
    std::string joined;
    try {
        joined = asset_path::join_data_path(folder, relative);
    } catch (const ArgumentException& error) {
        fuzz::check(std::string_view(error.what()).starts_with("Invalid asset path: "), "a refusal without its message");
        return 0;
    }
    fuzz::check(joined == folder + "/" + std::string(relative), "a joined path is not the folder, a slash and the path");
    fuzz::check(joined.find('\0') == std::string::npos, "a joined path holds a NUL");
    // As the file system reads it: "\" is no separator on Linux, but the
    // check refuses ".." between either, so this holds on Windows too.
    const std::filesystem::path normal = std::filesystem::path(joined).lexically_normal();
    const std::filesystem::path inside = normal.lexically_relative(folder);
    fuzz::check(!inside.empty() && *inside.begin() != "..", "a joined path leaves the data folder");
    fuzz::check(asset_path::join_data_path(folder + "/", relative) == joined, "a folder's trailing slash changes the join");
    return 0;
}
