#pragma once
// Small data folders for tests and benchmarks, written by the product's
// writers (persistence/data_container_writer.h,
// persistence/texture_container_writer.h, framework/content_writer.h) into a
// fresh folder under the system's temporary folder, removed with the object;
// `pin()` makes it the program's data folder
// (platform::set_data_folder_for_tests) until the object goes.
//
// Records are written by the record model, so the deserialise and serialise
// functions must be installed.

#include "persistence/data_container_deflater.h"
#include "persistence/data_container_writer.h"
#include "persistence/texture_container_writer.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;

// Raw deflate of `head` followed by `zeros` zero bytes, compressed piece by
// piece: a blob that inflates to gigabytes costs about a thousandth of that.
Bytes raw_deflate_then_zeros(const Bytes& head, uint64_t zeros);

class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return _path; }
    void pin() const;

    // A file of the folder with exactly these bytes (folders created).
    void write_file(const std::string& relativePath, const Bytes& bytes) const;
    void write_bigfile(const std::vector<data_container::Entry>& entries) const;
    // Container `index` (0, 1, 2) and its table, named as the game names them.
    void write_texture_container(int32_t index, const std::vector<asset_cache::TextureEntry>& textures,
                                 int64_t padding = 0) const;
    // Container `index` holding blobs as they are (already deflated), and its table.
    void write_texture_blobs(int32_t index, const std::vector<asset_cache::TextureBlob>& blobs) const;
    void write_texture_blob(int32_t index, const std::string& assetPath, const Bytes& blob) const;
    // Empty tables and containers for every index not written yet.
    void write_empty_texture_containers() const;
    // A separate content file: asset path + ".xnb", deflated unless `plain`.
    void write_xnb(const std::string& assetPath, const Bytes& xnb, bool plain = false) const;

private:
    void write_texture_files(int32_t index, const asset_cache::TextureContainerFiles& files) const;

    TempFolder _folder;
    std::string _path;
};

}  // namespace test_support
