#pragma once
// Writes a texture container and its table (texture_container.h reads them):
// the container is the textures' raw deflate blobs one after another, the
// table lists per texture its path, the blob's Int64 position and its Int32
// length, in the order given. texture_container_files deflates each content
// file itself; texture_container_files_of_blobs takes blobs as they are, so
// a caller can store bytes the game's own compressor made. `padding` zero
// bytes come before the first blob (no table entry covers them).
//
// Errors: a path given twice raises ArgumentException "An item with the same
// key has already been added. Key: " + path, as the reader would on loading
// the table; a blob longer than an Int32 holds raises IOException "Texture
// blob too long for its table: " + path; compressing raises as raw_deflate
// (data_container_deflater.h); a negative padding raises
// ArgumentOutOfRangeException.
//
// Cost: both files are built in memory. Any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_cache {

struct TextureEntry {
    std::string assetPath;
    std::vector<uint8_t> contentFile;  // the texture's framework content file, uncompressed
};

struct TextureBlob {
    std::string assetPath;
    std::vector<uint8_t> deflated;
};

struct TextureContainerFiles {
    std::vector<uint8_t> container;
    std::vector<uint8_t> table;
};

TextureContainerFiles texture_container_files(const std::vector<TextureEntry>& textures, int64_t padding = 0);
TextureContainerFiles texture_container_files_of_blobs(const std::vector<TextureBlob>& blobs, int64_t padding = 0);

}  // namespace asset_cache
