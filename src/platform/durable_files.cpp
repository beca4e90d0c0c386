/*
 * Prepares the bytes in a temporary file and then gives them the target name in a single system
 * call. The Temporary constructor writes, flushes and closes the file before the target is
 * touched; replace_file_durably then renames it and create_file_durably links it, and both flush
 * the folder last. Errors are reported through raise_io_error, which reads errno, so the code
 * around it saves errno across calls that could change it.
 */
#include "platform/durable_files.h"

#include "core/exceptions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void raise_io_error(const std::string& path)
{
    throw IOException(std::string(std::strerror(errno)) + ": " + path);
}

std::string folder_of(const std::string& path)
{
    // A bare name such as "save.dat" has an empty parent, which open would refuse, so the current
    // folder stands in.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

void flush_folder(const std::string& path)
{
    const std::string folder = folder_of(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) raise_io_error(folder);
    // Flushing a folder's descriptor stores its entries, which flushing the file alone need not
    // do.
    const bool flushed = ::fsync(fd) == 0;
    // close may overwrite errno, so the reason from fsync is kept and put back.
    const int reason = errno;
    ::close(fd);
    errno = reason;
    if (!flushed) raise_io_error(folder);
}

// A flushed temporary beside `path` holding the bytes; removed again when
// the write that uses it fails.
class Temporary {
public:
    // mkstemp replaces the six X characters in place. Staying in the target's folder keeps both
    // names on one file system, which rename and link need.
    Temporary(const std::string& path, std::span<const uint8_t> bytes) : _path(path + ".tmp-XXXXXX")
    {
        const int fd = ::mkstemp(_path.data());
        if (fd < 0) raise_io_error(path);
        _created = true;
        bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
        int reason = written ? 0 : errno;
        // A failing close also counts as a failed write, but it does not replace an earlier
        // reason.
        if (::close(fd) != 0 && written) {
            written = false;
            reason = errno;
        }
        if (!written) {
            errno = reason;
            raise_io_error(_path);
        }
    }
    ~Temporary()
    {
        if (_created) ::unlink(_path.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    const std::string& path() const { return _path; }
    // The file now has its final name (or was linked to it): nothing to remove.
    void keep() { _created = false; }

private:
    static bool write_all(int fd, std::span<const uint8_t> bytes)
    {
        while (!bytes.empty()) {
            // write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on
            // with the other 5904. An interrupted call is repeated.
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes = bytes.subspan(static_cast<size_t>(written));
        }
        return true;
    }

    std::string _path;
    bool _created = false;
};

}  // namespace

void replace_file_durably(const std::string& path, std::span<const uint8_t> bytes)
{
    Temporary temporary(path, bytes);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) raise_io_error(path);
    // The temporary name is gone after the rename, so the destructor must not unlink it.
    temporary.keep();
    flush_folder(path);
}

void create_file_durably(const std::string& path, std::span<const uint8_t> bytes)
{
    Temporary temporary(path, bytes);
    // A link fails when the name exists: the target is never replaced.
    if (::link(temporary.path().c_str(), path.c_str()) != 0) raise_io_error(path);
    // keep is not called here: the file now has two names, and the destructor removes the
    // temporary one while the target stays.
    flush_folder(path);
}

}  // namespace platform
