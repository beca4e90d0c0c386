#pragma once
// Builds small data folders for tests and benchmarks, laid out as the game's
// content build writes them: the data asset container "bigfile" (raw deflate
// of a count and typed entries), texture tables with their containers (raw
// deflate blobs at the offsets the table gives), and separate ".xnb" files
// (raw deflate, or plain for shaders). Only this test tool compresses; the
// program only inflates.
//
// Records are written by the record model (reflection::bin_serialize_to_memory,
// so the deserialise and serialise functions must be installed): record_entry
// for any record, dependencies_entry for the "dependencies" record.
//
// A DataFolder is a fresh folder under the system's temporary folder, removed
// with the object; `pin()` makes it the program's data folder
// (platform::set_data_folder_for_tests) until the object goes.

#include "persistence/type.h"
#include "support/binary_writer.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;

// Raw deflate (window bits -15, no header or trailer).
Bytes raw_deflate(const Bytes& data, int level = 6);
// Raw deflate of `head` followed by `zeros` zero bytes, compressed piece by
// piece: a blob that inflates to gigabytes costs about a thousandth of that.
Bytes raw_deflate_then_zeros(const Bytes& head, uint64_t zeros);

struct DataEntry {
    std::string typeName;
    std::string assetPath;
    Bytes payload;
};

// An entry holding `record` under its type's name (without namespace).
DataEntry record_entry(const std::string& assetPath, const Object& record);

// One asset of the "dependencies" record and the assets it needs.
struct DependencyEntry {
    std::string assetPath;
    std::string typeName;
    std::vector<std::pair<std::string, std::string>> dependencies;  // path, type name
};
// The "dependencies" entry: `entries` as its first list, `ignoringMarks` as
// its second.
DataEntry dependencies_entry(const std::vector<DependencyEntry>& entries,
                             const std::vector<DependencyEntry>& ignoringMarks = {});

// The inflated content of a data asset container.
Bytes data_asset_container_content(const std::vector<DataEntry>& entries);

struct TextureEntry {
    std::string assetPath;
    Bytes xnb;  // the uncompressed content file
};

// A container (the deflated blobs one after another, starting at `padding`
// bytes of zeros) and its table.
struct TextureContainerFiles {
    Bytes container;
    Bytes table;
};
TextureContainerFiles texture_container_files(const std::vector<TextureEntry>& textures, int64_t padding = 0);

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
    void write_bigfile(const std::vector<DataEntry>& entries) const;
    // Container `index` (0, 1, 2) and its table, named as the game names them.
    void write_texture_container(int32_t index, const std::vector<TextureEntry>& textures, int64_t padding = 0) const;
    // Container `index` holding one blob as it is (already deflated), and its table.
    void write_texture_blob(int32_t index, const std::string& assetPath, const Bytes& blob) const;
    // Empty tables and containers for every index not written yet.
    void write_empty_texture_containers() const;
    // A separate content file: asset path + ".xnb", deflated unless `plain`.
    void write_xnb(const std::string& assetPath, const Bytes& xnb, bool plain = false) const;

private:
    TempFolder _folder;
    std::string _path;
};

}  // namespace test_support
