/*
 * Reads a whole file in stages: the path is judged, a scoped descriptor opens it, and the opened
 * file is judged again before a loop reads to its end. The size the system reports gives an early
 * refusal and the first buffer, while the loop holds the bound against what really arrives.
 * Failures to find or open the file share one function that picks the exception type.
 */
#include "core/regular_file.h"

#include "core/exceptions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace utils {

namespace {

[[noreturn]] void throw_open_error(const std::string& path, int error)
{
    if (error == ENOENT) {
        const auto folder = std::filesystem::path(path).parent_path();
        std::error_code ignored;
        // A bare name such as "a.dat" has an empty parent, so it is reported as a missing file,
        // not a missing folder.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
            throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
        throw FileNotFoundException("Could not find file '" + path + "'.");
    }
    throw IOException(std::string(std::strerror(error)) + ": '" + path + "'");
}

// O_NONBLOCK: opening a FIFO with no writer would wait for one.
class Descriptor {
public:
    explicit Descriptor(const std::string& path)
        : _fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        // Throwing from the constructor means the destructor never runs, so close is not called
        // with -1.
        if (_fd < 0) throw_open_error(path, errno);
    }
    ~Descriptor() { ::close(_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return _fd; }

private:
    int _fd;
};

void refuse_unless_regular(const struct stat& status, const std::string& path)
{
    if (!S_ISREG(status.st_mode)) throw IOException("Not a regular file: '" + path + "'");
}

[[noreturn]] void refuse_size(int64_t size, int64_t maxBytes, const std::string& path)
{
    throw IOException(std::to_string(size) + " bytes, more than a file of its kind can hold (" + std::to_string(maxBytes) +
                      "): '" + path + "'");
}

}  // namespace

std::string read_regular_file(const std::string& path, int64_t maxBytes)
{
    // Judged before opening too, so that no device is ever opened.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw_open_error(path, errno);
    refuse_unless_regular(status, path);
    const Descriptor file(path);
    // The path may have changed in between: the opened file is the one judged.
    if (::fstat(file.fd(), &status) != 0) throw IOException(std::string(std::strerror(errno)) + ": '" + path + "'");
    refuse_unless_regular(status, path);
    if (status.st_size > maxBytes) refuse_size(status.st_size, maxBytes, path);

    // The spare byte lets the end be seen without growing: for 100 bytes the buffer is 101, and
    // the next read asks for 1 and gets 0.
    std::string bytes(static_cast<size_t>(status.st_size) + 1, '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (static_cast<int64_t>(done) > maxBytes) refuse_size(static_cast<int64_t>(done), maxBytes, path);
            // With maxBytes 1000 and a full buffer of 601, doubling to 1202 is capped at 1001;
            // filling that too proves the file too large. Growth is at least one byte, so read is
            // never asked for 0 bytes, which would look like the end.
            bytes.resize(std::min<size_t>(bytes.size() * 2, static_cast<size_t>(maxBytes) + 1));
        }
        const ssize_t got = ::read(file.fd(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw IOException(std::string(std::strerror(errno)) + ": '" + path + "'");
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void open_and_close_for_reading(const std::string& path)
{
    const Descriptor file(path);
}

}  // namespace utils
