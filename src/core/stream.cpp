/*
 * Builds the shared stream helpers on the virtual Read, Length and Position, and supplies these
 * from bytes in memory or from a C library file. Each source records closing in its own state, a
 * flag for memory and a null handle for the file. Reading and seeking test that state first, so
 * Close can come at any point and be repeated.
 */
#include "core/stream.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

namespace {

const char* const closedStreamMessage = "Cannot access a closed Stream.";

void check_read_arguments(const uint8_t* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr) throw ArgumentNullException("buffer");
    if (offset < 0) throw ArgumentOutOfRangeException("offset");
    if (count < 0) throw ArgumentOutOfRangeException("count");
}

}  // namespace

std::optional<int64_t> Stream::max_remaining() const
{
    // Closed memory and file streams report that they cannot seek, so they give nothing here
    // instead of throwing.
    if (!CanSeek()) return std::nullopt;
    return Length() - Position();
}

int32_t Stream::ReadByte()
{
    uint8_t value = 0;
    // The byte is widened unsigned, so 0xFF returns 255 and stays distinct from -1.
    return Read(&value, 0, 1) == 1 ? value : -1;
}

void Stream::read_exactly(uint8_t* buffer, int32_t count)
{
    int32_t done = 0;
    // Read may deliver less than asked, so each pass continues at done. If the end comes early,
    // the bytes already read stay in the buffer and the position stays advanced. A count of 0
    // reads nothing.
    while (done < count) {
        const int32_t read = Read(buffer, done, count - done);
        if (read == 0) throw IOException("Unable to read beyond the end of the stream.");
        done += read;
    }
}

MemoryStream::MemoryStream(Array<uint8_t> bytes) : _bytes(std::move(bytes))
{
    if (_bytes.is_null()) throw ArgumentNullException("buffer");
    _length = _bytes.Length();
}

void MemoryStream::check_open() const
{
    if (_closed) throw InvalidOperationException(closedStreamMessage);
}

int64_t MemoryStream::Length() const
{
    check_open();
    return _length;
}

int64_t MemoryStream::Position() const
{
    check_open();
    return _position;
}

void MemoryStream::set_Position(int64_t position)
{
    check_open();
    // The end itself is a valid position. The bound also keeps the cast below from losing bits, as
    // _length is 32-bit.
    if (position < 0 || position > _length) throw ArgumentOutOfRangeException("value");
    _position = static_cast<int32_t>(position);
}

int32_t MemoryStream::Read(uint8_t* buffer, int32_t offset, int32_t count)
{
    check_read_arguments(buffer, offset, count);
    check_open();
    // Subtracting avoids the overflow that _position + count could have. At position 8 of 10, a
    // count of 5 gives 2, and the next call gives 0.
    const int32_t n = std::min(count, _length - _position);
    std::copy_n(_bytes.data() + _position, n, buffer + offset);
    _position += n;
    return n;
}

void MemoryStream::Close()
{
    _closed = true;
    // Lets go of this stream's handle on the array; the closed flag keeps later calls from using
    // it.
    _bytes = nullptr;
}

FileStream::FileStream(const std::string& path) : _path(path)
{
    _file = open_file();
}

FileStream::~FileStream()
{
    Close();
}

std::FILE* FileStream::open_file() const
{
    if (_path.empty()) throw ArgumentException("Empty path name is not legal.", "path");
    std::error_code ignored;
    // fopen can open a folder for reading on Linux and fail only at the first read, so folders are
    // refused beforehand.
    if (std::filesystem::is_directory(_path, ignored))
        throw IOException("Access to the path '" + _path + "' is denied.");
    std::FILE* file = std::fopen(_path.c_str(), "rb");
    if (file != nullptr) return file;
    if (errno == ENOENT) {
        const auto folder = std::filesystem::path(_path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
            throw DirectoryNotFoundException("Could not find a part of the path '" + _path + "'.");
        throw FileNotFoundException("Could not find file '" + _path + "'.");
    }
    throw IOException("Could not open file '" + _path + "'.");
}

namespace {

std::FILE* open_or_throw(std::FILE* file)
{
    if (file == nullptr) throw InvalidOperationException(closedStreamMessage);
    return file;
}

}  // namespace

int64_t FileStream::Length() const
{
    struct stat status {};
    // Asked of the system on each call, so the length follows a file that changes while open.
    if (fstat(fileno(open_or_throw(_file)), &status) != 0)
        throw IOException("Could not read the length of file '" + _path + "'.");
    return status.st_size;
}

int64_t FileStream::Position() const
{
    return std::ftell(open_or_throw(_file));
}

void FileStream::set_Position(int64_t position)
{
    std::FILE* file = open_or_throw(_file);
    if (position < 0) throw ArgumentOutOfRangeException("value");
    if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0)
        throw IOException("Could not seek in file '" + _path + "'.");
}

int32_t FileStream::Read(uint8_t* buffer, int32_t offset, int32_t count)
{
    check_read_arguments(buffer, offset, count);
    std::FILE* file = open_or_throw(_file);
    const size_t read = std::fread(buffer + offset, 1, static_cast<size_t>(count), file);
    // A short count is normal at the end of the file; only the error flag turns it into an
    // exception.
    if (read < static_cast<size_t>(count) && std::ferror(file))
        throw IOException("Could not read file '" + _path + "'.");
    return static_cast<int32_t>(read);
}

void FileStream::Close()
{
    // The destructor calls this again after an explicit Close, and fclose must not be given null.
    if (_file != nullptr) std::fclose(_file);
    _file = nullptr;
}
