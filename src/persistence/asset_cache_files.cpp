// The asset cache's view of the data folder: file names of framework
// content, the streams that deliver an asset's content, the texture
// containers' blobs and the font path cache.

#include "persistence/asset_cache.h"

#include "core/exceptions.h"
#include "persistence/asset_cache_state.h"
#include "persistence/asset_path.h"
#include "persistence/data_container_inflater.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "framework/data_folders.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace asset_cache {

namespace {

std::mutex fontPathLock;
// Callers must hold fontPathLock for as long as they use the returned reference.
std::unordered_map<std::string, std::string>& fontFullPathByRelativePath()
{
    static std::unordered_map<std::string, std::string> paths;
    return paths;
}

bool file_exists(const std::string& path)
{
    // The error_code overload does not throw for file system errors: a path that cannot be
    // examined counts as no file, as does a directory.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

std::string get_binary_file_name(std::string_view path, const Type* type)
{
    // Only the framework kinds have a file of their own. For another type the exception passes up
    // through find_binary_file_path and its callers. A texture "Menu/Logo" gives "Menu/Logo.xnb".
    if (!is_xna_type(type)) throw Exception();
    return std::string(path) + ".xnb";
}

std::string get_binary_file_path_from_asset_path(const std::string& folder, std::string_view path, const Type* type)
{
    return asset_path::join_data_path(folder, get_binary_file_name(path, type));
}

std::optional<std::string> find_binary_file_path(std::string_view path, const Type* type, std::string& dataFolder)
{
    // Filled in before the check, so the caller learns the searched folder even when no file is
    // found.
    dataFolder = platform::get_data_folder();
    std::string file = get_binary_file_path_from_asset_path(dataFolder, path, type);
    if (!file_exists(file)) return std::nullopt;
    return file;
}

bool bin_asset_exists(const String& path, const Type* type)
{
    if (String::IsNullOrEmpty(path)) return false;
    std::string folder;
    return find_binary_file_path(path.str(), type, folder).has_value();
}

bool asset_exists(const String& path, const Type* type)
{
    return bin_asset_exists(path, type);
}

bool is_compressed(const Type* type)
{
    // get_asset_stream hands shader files over as they are and wraps other kinds in an inflating
    // stream. Textures never reach this test there, having their own branch.
    return type != type_of<ShaderProxy>();
}

bool try_get_bigfile_info(const std::string& path, int32_t& containerIndex, int64_t& position, int32_t& length)
{
    const auto& containers = detail::textureBigFileArray();
    // Containers are asked in index order and the first match wins, so a path listed in containers
    // 0 and 2 is read from 0. The output arguments are written only on success.
    for (size_t i = 0; i < containers.size(); ++i) {
        LengthAndPos_s entry;
        if (containers[i]->try_get_length_and_pos(path, entry)) {
            containerIndex = static_cast<int32_t>(i);
            position = entry.position;
            length = entry.length;
            return true;
        }
    }
    return false;
}

Array<uint8_t> read_texture_blob(const std::string& path)
{
    int32_t index = 0;
    LengthAndPos_s entry;
    // The entry's own fields serve as outputs, so after success it describes the blob in exactly
    // the container that index names.
    if (!try_get_bigfile_info(path, index, entry.position, entry.length))
        throw Exception("Could not find texture " + path + " in any textures bigfile.");
    return detail::textureBigFileArray()[static_cast<size_t>(index)]->read_blob(path, entry);
}

std::shared_ptr<Stream> get_asset_stream(std::string_view path, const Type* type, std::optional<std::string>& dataFolder)
{
    if (type == type_of<TextureProxy>()) {
        // Texture content comes out of a container, so there is no data folder to report.
        dataFolder = std::nullopt;
        return raw_inflate::open_content_file(read_texture_blob(std::string(path)));
    }
    std::string folder;
    const std::optional<std::string> file = find_binary_file_path(path, type, folder);
    // Set before the throw, so the folder is known to the caller on failure too.
    dataFolder = folder;
    if (!file) throw Exception("Asset Stream not found " + std::string(path) + " of type " + type->name.str());
    auto stream = std::make_shared<FileStream>(*file);
    if (is_compressed(type)) return std::make_shared<RawInflateStream>(stream);
    return stream;
}

std::string get_font_full_path_from_relative_path(const std::string& relativePath)
{
    // Held while the path is worked out as well, so each relative path is resolved and stored
    // once.
    std::lock_guard lock(fontPathLock);
    auto& cache = fontFullPathByRelativePath();
    const auto found = cache.find(relativePath);
    if (found != cache.end()) return found->second;
    // Only the file name survives: "fonts/latin/a.ttf" and "other\a.ttf" both lead to "a.ttf"
    // directly in the data folder, yet are cached as two entries. Files in different directories
    // therefore need different names.
    const size_t slash = relativePath.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    // Made absolute at the first request and then kept, so a later change of the working directory
    // does not affect a cached path.
    std::string full =
        std::filesystem::absolute(asset_path::join_data_path(platform::get_data_folder(), fileName)).lexically_normal().string();
    cache.emplace(relativePath, full);
    return full;
}

void check_path(std::optional<std::string>& path)
{
    if (!path) return;
    // The explicit length keeps the zero character in the comparison; without it the literal would
    // end after the newline. The result is an empty string that is present, distinct from the
    // missing path above.
    if (*path == std::string("\n\0", 2)) {
        path = std::string();
        return;
    }
    // Rewrites in place, so "Maps\Intro" becomes "Maps/Intro".
    for (char& c : *path)
        if (c == '\\') c = '/';
}

}  // namespace asset_cache
