#include "support/data_folder_builder.h"

#include "persistence/asset_dependency_cache_data.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "framework/data_folders.h"
#include "core/game_config.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test_support {

Bytes raw_deflate(const Bytes& data, int level)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(z.total_out);
    return out;
}

Bytes raw_deflate_then_zeros(const Bytes& head, uint64_t zeros)
{
    // After a full flush the compressor forgets what came before, so every
    // megabyte of zeros compresses to the same bytes: compress one, repeat it.
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    const auto compressed = [&](const uint8_t* data, size_t size, int flush) {
        Bytes out(deflateBound(&z, static_cast<uLong>(size)) + 64);
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, flush) == Z_STREAM_ERROR || z.avail_in != 0) throw std::runtime_error("deflate");
        out.resize(out.size() - z.avail_out);
        return out;
    };
    constexpr uint64_t piece = 1 << 20;
    const Bytes zeroPiece(piece, 0);
    Bytes out = compressed(head.data(), head.size(), Z_FULL_FLUSH);
    const Bytes pieceBlocks = compressed(zeroPiece.data(), piece, Z_FULL_FLUSH);
    for (uint64_t i = 0; i < zeros / piece; ++i) out.insert(out.end(), pieceBlocks.begin(), pieceBlocks.end());
    const Bytes rest = compressed(zeroPiece.data(), static_cast<size_t>(zeros % piece), Z_FINISH);
    out.insert(out.end(), rest.begin(), rest.end());
    deflateEnd(&z);
    return out;
}

Bytes data_asset_container_content(const std::vector<DataEntry>& entries)
{
    BinaryWriter w;
    w.int32(static_cast<int32_t>(entries.size()));
    for (const auto& entry : entries)
        w.string(entry.typeName).string(entry.assetPath).int32(static_cast<int32_t>(entry.payload.size())).raw(entry.payload);
    return w.bytes;
}

TextureContainerFiles texture_container_files(const std::vector<TextureEntry>& textures, int64_t padding)
{
    TextureContainerFiles files;
    files.container.assign(static_cast<size_t>(padding), 0);
    BinaryWriter table;
    for (const auto& texture : textures) {
        const Bytes blob = raw_deflate(texture.xnb);
        table.string(texture.assetPath).int64(static_cast<int64_t>(files.container.size())).int32(static_cast<int32_t>(blob.size()));
        files.container.insert(files.container.end(), blob.begin(), blob.end());
    }
    files.table = table.bytes;
    return files;
}

DataFolder::DataFolder() : _folder("kex_data_"), _path(_folder.path().string()) {}

DataFolder::~DataFolder()
{
    platform::set_data_folder_for_tests(std::nullopt);
}

void DataFolder::pin() const
{
    platform::set_data_folder_for_tests(_path);
}

void DataFolder::write_file(const std::string& relativePath, const Bytes& bytes) const
{
    const std::filesystem::path file = std::filesystem::path(_path) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + file.string());
}

DataEntry record_entry(const std::string& assetPath, const Object& record)
{
    const Array<uint8_t> payload = reflection::bin_serialize_to_memory(record);
    return {reflection::get_full_name_without_namespace(record.type()).str(), assetPath, Bytes(payload.begin(), payload.end())};
}

namespace {

List<AssetDependencyCacheData::Dependencies_s> dependency_list(const std::vector<DependencyEntry>& entries)
{
    auto list = List<AssetDependencyCacheData::Dependencies_s>::make();
    for (const DependencyEntry& entry : entries) {
        AssetDependencyCacheData::Dependencies_s dependencies;
        dependencies.assetId = {entry.assetPath, entry.typeName};
        dependencies.dependencyArray = Array<AssetDependencyCacheData::StringAssetId_s>(static_cast<int32_t>(entry.dependencies.size()));
        for (int32_t i = 0; i < dependencies.dependencyArray.Length(); ++i) {
            const auto& [path, typeName] = entry.dependencies[static_cast<size_t>(i)];
            dependencies.dependencyArray[i] = {path, typeName};
        }
        list.Add(dependencies);
    }
    return list;
}

}  // namespace

DataEntry dependencies_entry(const std::vector<DependencyEntry>& entries, const std::vector<DependencyEntry>& ignoringMarks)
{
    auto record = std::make_shared<AssetDependencyCacheData>();
    record->dependencyList = dependency_list(entries);
    record->dependencyIgnoreNoDependencyAttributeList = dependency_list(ignoringMarks);
    return record_entry("dependencies", box(record));
}

void DataFolder::write_bigfile(const std::vector<DataEntry>& entries) const
{
    write_file("bigfile", raw_deflate(data_asset_container_content(entries)));
}

void DataFolder::write_texture_container(int32_t index, const std::vector<TextureEntry>& textures, int64_t padding) const
{
    const TextureContainerFiles files = texture_container_files(textures, padding);
    write_file(std::string(game_config::textureBigfileNameArray.at(static_cast<size_t>(index))), files.container);
    write_file(std::string(game_config::textureTableNameArray.at(static_cast<size_t>(index))), files.table);
}

void DataFolder::write_texture_blob(int32_t index, const std::string& assetPath, const Bytes& blob) const
{
    BinaryWriter table;
    table.string(assetPath).int64(0).int32(static_cast<int32_t>(blob.size()));
    write_file(std::string(game_config::textureBigfileNameArray.at(static_cast<size_t>(index))), blob);
    write_file(std::string(game_config::textureTableNameArray.at(static_cast<size_t>(index))), table.bytes);
}

void DataFolder::write_empty_texture_containers() const
{
    for (size_t i = 0; i < game_config::textureTableNameArray.size(); ++i) {
        const std::filesystem::path table = std::filesystem::path(_path) / std::string(game_config::textureTableNameArray[i]);
        if (!std::filesystem::exists(table)) write_texture_container(static_cast<int32_t>(i), {});
    }
}

void DataFolder::write_xnb(const std::string& assetPath, const Bytes& xnb, bool plain) const
{
    write_file(assetPath + ".xnb", plain ? xnb : raw_deflate(xnb));
}

}  // namespace test_support
