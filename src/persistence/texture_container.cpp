#include "persistence/texture_container.h"

#include "core/exceptions.h"
#include "persistence/asset_path.h"
#include "persistence/data_container_reader.h"
#include "framework/data_folders.h"
#include "core/game_config.h"

namespace asset_cache {

namespace {

std::string data_file(std::string_view name)
{
    return asset_path::join_data_path(platform::get_data_folder(), name);
}

}  // namespace

TextureBigFile::TextureBigFile(int32_t index)
    : TextureBigFile(data_file(game_config::textureTableNameArray.at(static_cast<size_t>(index))),
                     data_file(game_config::textureBigfileNameArray.at(static_cast<size_t>(index))))
{
}

TextureBigFile::TextureBigFile(const std::string& tablePath, std::string containerPath)
{
    FileStream table(tablePath);
    ContainerReader reader(table);
    while (!reader.at_end()) {
        std::string path = reader.read_string();
        LengthAndPos_s entry;
        entry.position = reader.read_int64();
        entry.length = reader.read_int32();
        if (!lengthAndPosByAssetPath.emplace(path, entry).second)
            throw ArgumentException("An item with the same key has already been added. Key: " + path);
    }
    bigFilePath = std::move(containerPath);
}

bool TextureBigFile::try_get_length_and_pos(const std::string& path, LengthAndPos_s& entry) const
{
    const auto found = lengthAndPosByAssetPath.find(path);
    if (found == lengthAndPosByAssetPath.end()) return false;
    entry = found->second;
    return true;
}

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
    if (entry.position < 0 || entry.length < 0 || entry.position > stream.Length() - entry.length)
        throw IOException("Texture blob outside its container: " + path);
    Array<uint8_t> bytes(entry.length);
    stream.set_Position(entry.position);
    stream.read_exactly(bytes.data(), entry.length);
    return bytes;
}

}  // namespace asset_cache
