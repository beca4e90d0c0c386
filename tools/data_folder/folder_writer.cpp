#include "data_folder/folder_writer.h"

#include "core/game_config.h"

#include <fstream>
#include <system_error>
#include <stdexcept>

namespace data_folder {

Files folder_files(const FolderContents& contents)
{
    Files files;
    std::vector<data_container::Entry> records = contents.records;
    records.push_back(data_container::dependencies_entry({contents.root}));
    files.emplace_back(data_container::dataAssetContainerName, data_container::data_asset_container_file(records));
    const asset_cache::TextureContainerFiles textures = asset_cache::texture_container_files(contents.textures);
    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i) {
        files.emplace_back(std::string(game_config::textureBigfileNameArray[i]), textures.container);
        files.emplace_back(std::string(game_config::textureTableNameArray[i]), textures.table);
    }
    files.insert(files.end(), contents.files.begin(), contents.files.end());
    return files;
}

namespace {

std::filesystem::path beside(const std::filesystem::path& path)
{
    return path.string() + ".partial";
}

void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // A name taken by anything but a file would stop the rename half-way through the folder.
    if (!error && std::filesystem::exists(path) && !std::filesystem::is_regular_file(path))
        error = std::make_error_code(std::errc::is_a_directory);
    std::ofstream out;
    if (!error) {
        out.open(beside(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
    }
    if (error || !out) {
        throw std::runtime_error("could not write " + path.string() +
                                 (error ? ": " + error.message() : std::string()));
    }
}

}  // namespace

void write_folder(const std::filesystem::path& folder, const Files& files)
{
    size_t written = 0;
    try {
        for (; written < files.size(); ++written) write_file(folder / files[written].first, files[written].second);
    } catch (...) {
        std::error_code ignored;
        for (size_t i = 0; i <= written && i < files.size(); ++i)
            std::filesystem::remove(beside(folder / files[i].first), ignored);
        throw;
    }
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        std::error_code error;
        std::filesystem::rename(beside(path), path, error);
        if (error) throw std::runtime_error("could not replace " + path.string() + ": " + error.message());
    }
}

}  // namespace data_folder
