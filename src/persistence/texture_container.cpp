/*
 * Loads a texture table into a map and serves raw blobs from the container beside it. Both
 * constructors end in the one taking paths, which fills the map. Callers then look up an entry and
 * hand it to read_blob. The stream is shared by all users of one container and guarded by
 * _streamLock.
 */
#include "persistence/texture_container.h"

#include "core/exceptions.h"
#include "persistence/asset_path.h"
#include "persistence/data_container_reader.h"
#include "framework/data_folders.h"
#include "core/game_config.h"

#include <filesystem>

namespace asset_cache {

namespace {

std::string data_file(std::string_view name)
{
    return asset_path::join_data_path(platform::get_data_folder(), name);
}

bool lies_inside(const LengthAndPos_s& entry, int64_t containerSize)
{
    // Subtracting avoids the overflow that position + length could cause with a damaged entry. In
    // a container of 100 bytes, a blob of 40 fits at position 60 but not at 61. A length above the
    // container size makes the right side negative and is refused too.
    return entry.position >= 0 && entry.length >= 0 && entry.position <= containerSize - entry.length;
}

}  // namespace

// at() raises std::out_of_range for an index beyond the name arrays; a negative one becomes a huge
// size_t and fails the same way.
TextureBigFile::TextureBigFile(int32_t index)
    : TextureBigFile(data_file(game_config::textureTableNameArray.at(static_cast<size_t>(index))),
                     data_file(game_config::textureBigfileNameArray.at(static_cast<size_t>(index))))
{
}

TextureBigFile::TextureBigFile(const std::string& tablePath, std::string containerPath)
{
    FileStream table(tablePath);
    ContainerReader reader(table);
    // A container that cannot be sized now fails at its first read, as before.
    std::error_code error;
    const auto containerSize = static_cast<int64_t>(std::filesystem::file_size(containerPath, error));
    const bool sized = !error;
    while (!reader.at_end()) {
        // Path, 64-bit position, 32-bit length: the field order must match what
        // texture_container_files_of_blobs writes.
        std::string path = reader.read_string();
        LengthAndPos_s entry;
        entry.position = reader.read_int64();
        entry.length = reader.read_int32();
        if (sized && !lies_inside(entry, containerSize)) throw IOException("Texture blob outside its container: " + path);
        if (!lengthAndPosByAssetPath.emplace(path, entry).second)
            throw ArgumentException("An item with the same key has already been added. Key: " + path);
    }
    // Textures nobody can find: the table was lost or cut to nothing.
    if (sized && lengthAndPosByAssetPath.empty() && containerSize > 0)
        throw IOException("The texture table " + tablePath + " is empty, but its container " + containerPath + " is not.");
    // Moved last, because the checks and messages above still use containerPath.
    bigFilePath = std::move(containerPath);
}

// When the path is unknown, entry keeps the caller's value.
bool TextureBigFile::try_get_length_and_pos(const std::string& path, LengthAndPos_s& entry) const
{
    const auto found = lengthAndPosByAssetPath.find(path);
    if (found == lengthAndPosByAssetPath.end()) return false;
    entry = found->second;
    return true;
}

// The caller must hold _streamLock. An unusable stream is replaced, not revived, so earlier
// holders keep the old object.
std::shared_ptr<Stream> TextureBigFile::open_locked()
{
    if (!_stream || !_stream->CanRead() || !_stream->CanSeek()) _stream = std::make_shared<FileStream>(bigFilePath);
    return _stream;
}

std::shared_ptr<Stream> TextureBigFile::get_stream()
{
    std::lock_guard lock(_streamLock);
    return open_locked();
}

void TextureBigFile::close()
{
    std::lock_guard lock(_streamLock);
    if (_stream) _stream->Close();
}

Array<uint8_t> TextureBigFile::read_blob(const std::string& path, const LengthAndPos_s& entry)
{
    std::lock_guard lock(_streamLock);
    Stream& stream = *open_locked();
    // Checked again here because the entry comes from the caller, and the constructor skips its
    // check when the container cannot be sized.
    if (!lies_inside(entry, stream.Length()))
        throw IOException("Texture blob outside its container: " + path);
    Array<uint8_t> bytes(entry.length);
    // The shared stream may stand anywhere after earlier reads, so each read sets its position.
    stream.set_Position(entry.position);
    stream.read_exactly(bytes.data(), entry.length);
    return bytes;
}

}  // namespace asset_cache
