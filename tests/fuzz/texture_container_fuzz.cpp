// libFuzzer target of the texture containers: a texture table and its
// container, read as the asset cache reads them (TextureBigFile over the two
// files), then every listed blob read, inflated as a content file and read as
// a texture. The input is a little-endian UInt32 table length, the table,
// then the container. The table is written again and must read back to the
// same entries; a texture that reads must come back the same through a
// rewritten blob.

#include "core/binary_writer.h"
#include "../support/data_folder_builder.h"
#include "content_round_trip.h"
#include "persistence/data_container_inflater.h"
#include "persistence/texture_container.h"
#include "persistence/texture_proxy.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The two files of this process, rewritten for every input and removed when it exits.
struct TemporaryFiles {
    static std::string named(const char* name)
    {
        return (std::filesystem::temp_directory_path() / ("kex_texture_fuzz_" + std::to_string(getpid()) + "_" + name)).string();
    }
    ~TemporaryFiles()
    {
        std::error_code ignored;
        std::filesystem::remove(table, ignored);
        std::filesystem::remove(container, ignored);
    }

    const std::string table = named("table");
    const std::string container = named("container");
};

const TemporaryFiles& files()
{
    static const TemporaryFiles instance;
    return instance;
}

const std::string& table_path()
{
    return files().table;
}

const std::string& container_path()
{
    return files().container;
}

void write_file(const std::string& path, std::span<const uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The table's entries in path order.
std::map<std::string, std::pair<int64_t, int32_t>> entries_of(const asset_cache::TextureBigFile& file)
{
    std::map<std::string, std::pair<int64_t, int32_t>> entries;
    for (const auto& [path, entry] : file.lengthAndPosByAssetPath) entries.emplace(path, std::make_pair(entry.position, entry.length));
    return entries;
}

void check_table_round_trip(const std::map<std::string, std::pair<int64_t, int32_t>>& entries)
{
    BinaryWriter table;
    for (const auto& [path, entry] : entries) table.string(path).int64(entry.first).int32(entry.second);
    write_file(table_path(), table.bytes);
    const asset_cache::TextureBigFile again(table_path(), container_path());
    fuzz::check(entries_of(again) == entries, "a texture table changed when written and read again");
}

void read_texture(asset_cache::TextureBigFile& file, const std::string& path, const asset_cache::LengthAndPos_s& entry)
{
    std::shared_ptr<fna::Texture2D> texture;
    const bool read = fuzz::read_or_refuse(
        [&] {
            const auto content = raw_inflate::open_content_file(file.read_blob(path, entry));
            texture = fna::make_texture(fuzz::device(), TextureProxy::read_content(path, *content), [](fna::IDisposable&) {});
        },
        "Error loading \"");
    if (!read) return;
    const std::vector<uint8_t> xnb =
        fna::texture_content_file(texture->Format(), texture->Width(), texture->Height(), fuzz::levels_of(*texture));
    const auto again = raw_inflate::open_content_file(fuzz::array_of(raw_deflate(xnb)));
    std::vector<uint8_t> inflated(xnb.size() + 1);
    int32_t length = 0;
    for (int32_t n; (n = again->Read(inflated.data(), length, static_cast<int32_t>(inflated.size()) - length)) > 0;) length += n;
    fuzz::check(std::equal(xnb.begin(), xnb.end(), inflated.begin(), inflated.begin() + length),
                "a texture blob changed when deflated and inflated again");
    fuzz::check_texture_round_trip(*texture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    const uint32_t declared = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    const size_t tableLength = std::min<size_t>(declared, size - 4);
    write_file(table_path(), {data + 4, tableLength});
    write_file(container_path(), {data + 4 + tableLength, size - 4 - tableLength});

    std::unique_ptr<asset_cache::TextureBigFile> file;
    if (!fuzz::read_or_refuse([&] { file = std::make_unique<asset_cache::TextureBigFile>(table_path(), container_path()); }))
        return 0;
    const auto entries = entries_of(*file);
    for (const auto& [path, entry] : entries) read_texture(*file, path, {entry.first, entry.second});
    file->close();
    check_table_round_trip(entries);
    return 0;
}
