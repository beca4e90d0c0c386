/*
 * Writes the files of a temporary data folder and can make that folder the program's. The bigfile,
 * the texture containers and the separate content files all end in write_file, which creates
 * missing folders and replaces an existing file. Texture containers and their tables are written
 * in pairs through write_texture_files.
 */
#include "support/data_folder_builder.h"

#include "framework/data_folders.h"
#include "core/game_config.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test_support {

// For 2.5 MiB of zeros, the compressed megabyte is appended twice and the remaining 524288 zeros
// are compressed on their own.
Bytes raw_deflate_then_zeros(const Bytes& head, uint64_t zeros)
{
    // After a full flush the compressor forgets what came before, so every
    // megabyte of zeros compresses to the same bytes: compress one, repeat it.
    z_stream z;
    // Null allocator fields make zlib use its own default allocation functions.
    std::memset(&z, 0, sizeof z);
    // Negative window bits select raw deflate, without zlib header or checksum, with a 32 KiB
    // window.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    const auto compressed = [&](const uint8_t* data, size_t size, int flush) {
        // Each piece must go through in a single deflate call, so the buffer has room beyond the
        // bound for the flush marker. Input left over is treated as an error.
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
    // The full flushes before and after this piece make it start and end on a byte boundary and
    // refer to nothing earlier, which is why its copies can be joined freely.
    const Bytes pieceBlocks = compressed(zeroPiece.data(), piece, Z_FULL_FLUSH);
    for (uint64_t i = 0; i < zeros / piece; ++i) out.insert(out.end(), pieceBlocks.begin(), pieceBlocks.end());
    // Needed even when no zeros remain, because Z_FINISH writes the final block that ends the
    // stream.
    const Bytes rest = compressed(zeroPiece.data(), static_cast<size_t>(zeros % piece), Z_FINISH);
    out.insert(out.end(), rest.begin(), rest.end());
    deflateEnd(&z);
    return out;
}

DataFolder::DataFolder() : _folder("kex_data_"), _path(_folder.path().string()) {}

// Runs before the members are destroyed, so the program stops using the folder before it is
// removed. The setting is cleared whether or not this object was the one pinned.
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

void DataFolder::write_bigfile(const std::vector<data_container::Entry>& entries) const
{
    write_file(data_container::dataAssetContainerName, data_container::data_asset_container_file(entries));
}

void DataFolder::write_texture_files(int32_t index, const asset_cache::TextureContainerFiles& files) const
{
    // at() throws for an index outside the name array; a negative one becomes a huge size_t and
    // throws too.
    write_file(std::string(game_config::textureBigfileNameArray.at(static_cast<size_t>(index))), files.container);
    write_file(std::string(game_config::textureTableNameArray.at(static_cast<size_t>(index))), files.table);
}

void DataFolder::write_texture_container(int32_t index, const std::vector<asset_cache::TextureEntry>& textures,
                                         int64_t padding) const
{
    write_texture_files(index, asset_cache::texture_container_files(textures, padding));
}

void DataFolder::write_texture_blobs(int32_t index, const std::vector<asset_cache::TextureBlob>& blobs) const
{
    write_texture_files(index, asset_cache::texture_container_files_of_blobs(blobs));
}

void DataFolder::write_texture_blob(int32_t index, const std::string& assetPath, const Bytes& blob) const
{
    // The whole container is rewritten with this one blob, so a second call for the same index
    // replaces the first. Use write_texture_blobs for several.
    write_texture_blobs(index, {{assetPath, blob}});
}

void DataFolder::write_empty_texture_containers() const
{
    for (size_t i = 0; i < game_config::textureTableNameArray.size(); ++i) {
        const std::filesystem::path table = std::filesystem::path(_path) / std::string(game_config::textureTableNameArray[i]);
        // Only the table is looked for, since container and table are written together. Call this
        // after the filled containers, which are then kept.
        if (!std::filesystem::exists(table)) write_texture_container(static_cast<int32_t>(i), {});
    }
}

void DataFolder::write_xnb(const std::string& assetPath, const Bytes& xnb, bool plain) const
{
    write_file(assetPath + ".xnb", plain ? xnb : raw_deflate(xnb));
}

}  // namespace test_support
