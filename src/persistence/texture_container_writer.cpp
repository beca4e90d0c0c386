/*
 * Lays blobs end to end and builds the matching table in the same pass. The entry point for
 * uncompressed textures only deflates them, then leaves layout and checks to the one for blobs.
 */
#include "persistence/texture_container_writer.h"

#include "core/binary_writer.h"
#include "core/exceptions.h"
#include "persistence/data_container_deflater.h"

#include <limits>
#include <set>

namespace asset_cache {

TextureContainerFiles texture_container_files(const std::vector<TextureEntry>& textures, int64_t padding)
{
    std::vector<TextureBlob> blobs;
    blobs.reserve(textures.size());
    for (const TextureEntry& texture : textures) blobs.push_back({texture.assetPath, raw_deflate(texture.contentFile)});
    return texture_container_files_of_blobs(blobs, padding);
}

TextureContainerFiles texture_container_files_of_blobs(const std::vector<TextureBlob>& blobs, int64_t padding)
{
    if (padding < 0) throw ArgumentOutOfRangeException("padding");
    TextureContainerFiles files;
    files.container.assign(static_cast<size_t>(padding), 0);
    BinaryWriter table;
    std::set<std::string> paths;
    for (const TextureBlob& blob : blobs) {
        if (!paths.insert(blob.assetPath).second)
            throw ArgumentException("An item with the same key has already been added. Key: " + blob.assetPath);
        // Tested before the cast below, which could otherwise store a wrong length.
        if (blob.deflated.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw IOException("Texture blob too long for its table: " + blob.assetPath);
        // The container's current size is this blob's position, so the entry must be written
        // before the bytes are appended. With padding 16, blobs of 100 and 50 bytes get positions
        // 16 and 116.
        table.string(blob.assetPath).int64(static_cast<int64_t>(files.container.size())).int32(static_cast<int32_t>(blob.deflated.size()));
        files.container.insert(files.container.end(), blob.deflated.begin(), blob.deflated.end());
    }
    files.table = std::move(table.bytes);
    return files;
}

}  // namespace asset_cache
