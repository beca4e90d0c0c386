/*
 * Works in two stages: folder_files turns the gathered contents into a list of names and bytes in
 * memory, and write_folder puts that list on disk. Dependencies are filtered against what the
 * contents hold before they are encoded as the last record of the data container. On disk, every
 * file is first written under a temporary name, and the renames start only after the last write
 * has succeeded.
 */
#include "data_folder/folder_writer.h"

#include "core/game_config.h"
#include "data_folder/record_dependencies.h"

#include <fstream>
#include <set>
#include <system_error>
#include <stdexcept>

namespace data_folder {

namespace {

// The entries with only the assets the folder holds: a record's defaults
// name assets the sample game has none of, and the loading walk refuses a
// texture no table lists. A sound bank is the sound engine's file, never a
// record of the folder: it stays, so the walk loads it with its record.
std::vector<data_container::DependencyEntry> held_only(const FolderContents& contents,
                                                       const std::vector<data_container::DependencyEntry>& entries)
{
    // Membership goes by the pair of path and kind: a reference to a held path under another kind
    // is dropped.
    std::set<std::pair<std::string, std::string>> held(contents.root.dependencies.begin(), contents.root.dependencies.end());
    for (const asset_cache::TextureEntry& texture : contents.textures) held.emplace(texture.assetPath, "TextureProxy");
    std::vector<data_container::DependencyEntry> kept;
    for (const data_container::DependencyEntry& entry : entries) {
        data_container::DependencyEntry needs{entry.assetPath, entry.typeName, {}};
        for (const auto& dependency : entry.dependencies)
            if (held.contains(dependency) || dependency.second == sound_bank_kind()) needs.dependencies.push_back(dependency);
        // An entry left with no dependencies is dropped whole: of two references with one held,
        // the entry stays with that one; with neither held, it goes.
        if (!needs.dependencies.empty()) kept.push_back(std::move(needs));
    }
    return kept;
}

}  // namespace

Files folder_files(const FolderContents& contents)
{
    Files files;
    std::vector<data_container::Entry> records = contents.records;
    std::vector<data_container::DependencyEntry> needs = held_only(contents, contents.assets);
    // The root goes first and unfiltered: its list is what the held set is built from, so
    // filtering would remove nothing.
    needs.insert(needs.begin(), contents.root);
    records.push_back(data_container::dependencies_entry(needs, held_only(contents, contents.markedAssets)));
    files.emplace_back(data_container::dataAssetContainerName, data_container::data_asset_container_file(records));
    // Encoded once, outside the loop, because every container and table pair receives the same
    // bytes.
    const asset_cache::TextureContainerFiles textures = asset_cache::texture_container_files(contents.textures);
    // The two name arrays are read in step, so the table array needs at least as many names as the
    // container array.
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
        // Closing flushes what is still buffered, so a full disk may show only now; the stream is
        // therefore tested after this, not after the write.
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
        // The bound includes `written` itself, the file that failed, as its temporary may exist in
        // part: a failure on the third file (written is 2) removes those of 0, 1 and 2.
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
