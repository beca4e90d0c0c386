#include "data_folder/folder_writer.h"

#include "core/game_config.h"

#include <fstream>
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

void write_folder(const std::filesystem::path& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("could not write " + path.string());
    }
}

}  // namespace data_folder
