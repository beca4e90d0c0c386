#pragma once
// A texture container and its table (asset_cache::TextureBigFile): the table
// file, read once into a map from texture path to the blob's position and
// length, and the container file, opened on the first blob read and kept open
// until close(). Container i and table i are named by game_config's name
// arrays and live in the data folder; both are opened read-only.
//
// read_blob returns the raw (still deflated) bytes of one blob. It checks
// that the blob lies inside the container before allocating anything
// (IOException "Texture blob outside its container: " + path), and holds the
// container's stream lock across the seek and the read, so reads of one
// container never interleave; different containers are read in parallel.
//
// Errors: a table that ends inside an entry, an entry outside its container
// (when the container can be sized at start-up) and an empty table beside a
// container holding bytes raise IOException; a path listed
// twice raises ArgumentException "An item with the same key has already been
// added. Key: " + path; missing files raise the file system's errors.
//
// Threads: the constructor runs on the main thread at start-up; look-ups are
// lock-free reads of a map that no longer changes; read_blob, get_stream and
// close may be called from any thread.

#include "core/array.h"
#include "core/stream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace asset_cache {

struct LengthAndPos_s {
    int64_t position = 0;
    int32_t length = 0;
};

class TextureBigFile {
public:
    // Reads table `index` of the data folder and remembers container `index`.
    explicit TextureBigFile(int32_t index);
    // The same from explicit file paths.
    TextureBigFile(const std::string& tablePath, std::string containerPath);
    TextureBigFile(const TextureBigFile&) = delete;
    TextureBigFile& operator=(const TextureBigFile&) = delete;

    bool try_get_length_and_pos(const std::string& path, LengthAndPos_s& entry) const;
    // The open container, reopened when it was closed.
    std::shared_ptr<Stream> get_stream();
    void close();
    Array<uint8_t> read_blob(const std::string& path, const LengthAndPos_s& entry);

    std::unordered_map<std::string, LengthAndPos_s> lengthAndPosByAssetPath;
    std::string bigFilePath;

private:
    std::shared_ptr<Stream> open_locked();

    std::recursive_mutex _streamLock;
    std::shared_ptr<Stream> _stream;
};

}  // namespace asset_cache
