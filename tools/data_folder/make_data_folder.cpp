// Writes the smallest data folder the program starts with, through the
// program's own writers (records through the record model, containers and
// content files through the container and content file writers):
//   "bigfile"        the data assets: "MetaGameConfig", "GlobalAssets",
//                    "GraphicsConfig", "localization" (English: "GAME_TITLE"
//                    is "Kexorin 4") and "dependencies", by which the root
//                    configuration needs exactly what this folder ships;
//   "textures*", "texture_table*"  three empty texture containers and tables;
//   "shader/*.xnb"   the fourteen shader files the sprite drawer names (their
//                    code is a placeholder: our backends never read it).
//
// Usage: kex_make_data_folder FOLDER   (the folder and its parents are made;
// the files above are replaced, nothing else in the folder is touched).
// Exit code 0 when the folder was written, 1 with a message otherwise.

#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "core/game_config.h"
#include "framework/content_writer.h"
#include "framework/framework_shader_layout.h"
#include "persistence/data_container_writer.h"
#include "persistence/texture_container_writer.h"
#include "schema/global_assets_data.h"
#include "schema/graphics_config_data.h"
#include "schema/localization_data.h"
#include "schema/meta_game_config_data.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + path.string());
}

std::shared_ptr<LocalizationData> texts()
{
    auto english = Dictionary<String, String>::make();
    english.set_Item(String("GAME_TITLE"), String("Kexorin 4"));
    auto localization = std::make_shared<LocalizationData>();
    localization->textByIdByLanguage.Add(String("en"), english);
    return localization;
}

void write_data_folder(const std::filesystem::path& folder)
{
    std::vector<data_container::Entry> entries;
    entries.push_back(data_container::record_entry("MetaGameConfig", box(std::make_shared<MetaGameConfigData>())));
    entries.push_back(data_container::record_entry("GlobalAssets", box(std::make_shared<GlobalAssetsData>())));
    entries.push_back(data_container::record_entry("GraphicsConfig", box(std::make_shared<GraphicsConfigData>())));
    entries.push_back(data_container::record_entry("localization", box(texts())));

    // The root configuration needs the records above and the shaders.
    data_container::DependencyEntry root{"MetaGameConfig", "MetaGameConfigData",
                                         {{"GlobalAssets", "GlobalAssetsData"},
                                          {"GraphicsConfig", "GraphicsConfigData"},
                                          {"localization", "LocalizationData"}}};
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts())
        root.dependencies.emplace_back(std::string(layout.path), "ShaderProxy");
    entries.push_back(data_container::dependencies_entry({root}));
    write_file(folder / data_container::dataAssetContainerName, data_container::data_asset_container_file(entries));

    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i) {
        const asset_cache::TextureContainerFiles files = asset_cache::texture_container_files({});
        write_file(folder / std::string(game_config::textureBigfileNameArray[i]), files.container);
        write_file(folder / std::string(game_config::textureTableNameArray[i]), files.table);
    }

    // Shader files are plain (not deflated) content files.
    const Bytes placeholderCode = {'K', 'E', 'X', '4'};
    for (const fna::ShaderLayout& layout : fna::known_shader_layouts())
        write_file(folder / (std::string(layout.path) + ".xnb"), fna::effect_content_file(placeholderCode));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    try {
        program::install_serializer_delegates();
        write_data_folder(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not write the data folder %s: %s\n", argv[1], error.what());
        return 1;
    }
    std::printf("Data folder written: %s\n", argv[1]);
    return 0;
}
