#include "core/utils_files.h"

#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/utils_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace utils {
namespace {

LocalDateTime read_local_clock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

IOException io_error(const std::error_code& reason, const std::string& subject)
{
    return IOException(reason.message() + ": " + subject);
}

// Runs a std::filesystem operation, turning its error into the program's IOException.
template <class Operation>
auto file_system(Operation operation)
{
    try {
        return operation();
    } catch (const fs::filesystem_error& e) {
        std::string subject = "'" + e.path1().string() + "'";
        if (!e.path2().empty()) subject += " -> '" + e.path2().string() + "'";
        throw io_error(e.code(), subject);
    }
}

// The full form of a path, a trailing separator kept: a name prefix that
// ends in one ("saves/") names a folder to put the name in.
fs::path full_path(const std::string& path)
{
    return file_system([&] { return fs::absolute(path).lexically_normal(); });
}

// A full folder path without a trailing separator, so that it compares element by element.
fs::path full_folder_path(const std::string& path)
{
    fs::path full = full_path(path);
    if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
    return full;
}

// True for an existing file (not a folder); a path that cannot be examined counts as absent.
bool file_exists(const fs::path& path)
{
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    return fs::exists(status) && !fs::is_directory(status);
}

bool folder_exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void create_folder_of(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    if (!folder.empty()) file_system([&] { fs::create_directories(folder); });
}

// Decimal digits, zero-padded on the left to at least the given width.
std::string padded(int32_t value, size_t width)
{
    std::string digits = to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string format_date(const LocalDateTime& t)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = t.month >= 1 && t.month <= 12 ? months[t.month - 1] : "???";
    return padded(t.year, 4) + "_" + month + padded(t.day, 2) + "_" + padded(t.hour, 2) + "h" +
           padded(t.minute, 2) + "m" + padded(t.second, 2) + "s";
}

// One failed attempt of the retrying helpers: log it, keep it in the record,
// wait, and let go of memory (and the handles it held) before the next try.
void note_failed_attempt(const std::string& failure, const std::exception& error, std::string& record)
{
    log_write_line(failure + ". " + error.what(), LogImportanceEnum::error);
    record += error.what();
    record += "\n";
    FileHelperEnvironment& environment = file_helper_environment();
    environment.wait_milliseconds(1000);
    environment.release_unreferenced_memory();
}

// Runs attempt(record) until it returns or the attempts are used up. Every
// failure is logged and followed by a wait; the record (steps and errors)
// goes into the final error.
template <class Attempt>
auto with_attempts(const std::string& failure, int32_t attempts, Attempt&& attempt)
{
    std::string record;
    for (int32_t i = 0; i < attempts; ++i) {
        try {
            return attempt(record);
        } catch (const std::exception& e) {
            note_failed_attempt(failure, e, record);
        }
    }
    throw Exception(failure + " after " + to_string(attempts) + " attempts.\n" + record);
}

std::fstream open_new_file(const fs::path& path)
{
    std::fstream file;
    errno = 0;
    file.open(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open()) {
        const int reason = errno != 0 ? errno : EIO;
        throw io_error(std::error_code(reason, std::generic_category()), "'" + path.string() + "'");
    }
    return file;
}

IOException system_error(int reason, const std::string& path)
{
    return io_error(std::error_code(reason, std::generic_category()), "'" + path + "'");
}

// An open file descriptor, closed on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor()
    {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return _fd; }
    // Closes now, so that a failing close (a delayed write error) is seen.
    void close(const std::string& path)
    {
        const int fd = _fd;
        _fd = -1;
        if (::close(fd) != 0 && errno != EINTR) throw system_error(errno, path);
    }

private:
    int _fd;
};

// Names are unique within the process by the counter and across processes by
// the process id; O_EXCL skips a leftover of an earlier process of that id.
Descriptor create_unique_temporary(const std::string& path, std::string& temporary)
{
    static std::atomic<int32_t> counter{0};
    const std::string prefix = path + "." + to_string(static_cast<int32_t>(::getpid())) + "-";
    for (;;) {
        temporary = prefix + to_string(counter.fetch_add(1) & 0x7fffffff) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Descriptor(fd);
        if (errno != EEXIST) throw system_error(errno, temporary);
    }
}

void write_all(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw system_error(errno, path);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void flush_to_disk(int fd, const std::string& path)
{
    if (::fsync(fd) != 0) throw system_error(errno, path);
}

void flush_folder_of(const std::string& path)
{
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0) throw system_error(errno, folder);
    flush_to_disk(descriptor.get(), folder);
    descriptor.close(folder);
}

// Writes the bytes to a new temporary beside path, flushed and closed, with
// the permissions of the file at path when there is one; then `publish`
// gives it the target's name. On failure the temporary is removed.
template <class Publish>
void write_through_temporary(const std::string& path, std::string_view bytes, Publish&& publish)
{
    struct stat replaced {};
    const bool replacesAFile = ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    std::string temporary;
    Descriptor file = create_unique_temporary(path, temporary);
    try {
        if (replacesAFile && ::fchmod(file.get(), replaced.st_mode & 07777) != 0) throw system_error(errno, temporary);
        write_all(file.get(), bytes, temporary);
        flush_to_disk(file.get(), temporary);
        file.close(temporary);
        publish(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    flush_folder_of(path);
}

}  // namespace

void replace_file_atomically(const std::string& path, std::string_view bytes)
{
    write_through_temporary(path, bytes, [&](const std::string& temporary) {
        if (::rename(temporary.c_str(), path.c_str()) != 0) throw system_error(errno, path);
    });
}

void create_file_atomically(const std::string& path, std::string_view bytes)
{
    write_through_temporary(path, bytes, [&](const std::string& temporary) {
        // A link fails when the name exists: the target is never replaced.
        if (::link(temporary.c_str(), path.c_str()) != 0) throw system_error(errno, path);
        ::unlink(temporary.c_str());
    });
}

namespace {

// The process id of a name of create_unique_temporary's form, else none.
std::optional<pid_t> temporary_writer(std::string_view name)
{
    constexpr std::string_view ending = ".tmp";
    if (!name.ends_with(ending)) return std::nullopt;
    name.remove_suffix(ending.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view numbers = name.substr(dot + 1);
    const size_t dash = numbers.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(numbers.substr(0, dash)) || !digits(numbers.substr(dash + 1)))
        return std::nullopt;
    pid_t process = 0;
    const std::string_view id = numbers.substr(0, dash);
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), process);
    if (error != std::errc() || process <= 0) return std::nullopt;
    return process;
}

bool process_runs(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

}  // namespace

int32_t remove_stray_temporaries(const std::string& folder)
{
    int32_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<pid_t> writer = temporary_writer(it->path().filename().string());
        std::error_code typeError;
        if (!writer || process_runs(*writer) || !it->is_regular_file(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

FileHelperEnvironment& file_helper_environment()
{
    static FileHelperEnvironment environment{
        read_local_clock,
        [](int32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); },
        [] {},
    };
    return environment;
}

std::string get_file_path_with_current_date(const std::string& prefix, const std::string& extension)
{
    std::string shownPrefix = prefix;
    try {
        shownPrefix = full_path(prefix).string();
        const std::string dated = shownPrefix + "_" + format_date(file_helper_environment().local_now());
        std::string path = dated + extension;
        for (int32_t copy = 2; file_system([&] { return fs::exists(path); }); ++copy)
            path = dated + "_" + to_string(copy) + extension;
        return path;
    } catch (const std::exception& e) {
        throw Exception("Failed get_file_path_with_current_date(" + shownPrefix + ", " + extension + ").\n" +
                        e.what());
    }
}

void delete_file(const std::string& path, int32_t attempts)
{
    with_attempts("Could not delete file " + path, attempts, [&](std::string& record) {
        if (!file_exists(path)) return;
        record += " try deleting ";
        file_system([&] { fs::remove(path); });
    });
}

std::fstream create_file(const std::string& path, int32_t attempts)
{
    create_folder_of(path);
    return with_attempts("Could not create file " + path, attempts, [&](std::string& record) {
        if (file_exists(path)) {
            record += " try deleting ";
            file_system([&] { fs::remove(path); });
            record += " deleted, try creating ";
        }
        return open_new_file(path);
    });
}

void file_copy(const std::string& source, const std::string& destination, bool overwrite)
{
    create_folder_of(destination);
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    file_system([&] { fs::copy_file(source, destination, options); });
}

void copy_whole_directory(const std::string& source, const std::string& destination,
                          const Array<std::string>& excludedEndings)
{
    const fs::path from = full_folder_path(source);
    const fs::path to = full_folder_path(destination);
    // Only the leading source folder is swapped for the destination: a folder
    // further down that happens to repeat the source path keeps its name.
    const auto destination_of = [&](const fs::path& entry) { return to / entry.lexically_relative(from); };
    const auto is_excluded = [&](const fs::path& file) {
        if (excludedEndings.is_null()) return false;
        const std::string text = file.string();
        for (const std::string& ending : excludedEndings)
            if (text.ends_with(ending)) return true;
        return false;
    };

    // Each walk is listed in full before anything is written, so a destination
    // inside the source is copied into once, not walked into while it grows.
    const auto entries_below = [&](bool folders) {
        std::vector<fs::path> paths;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
            if (entry.is_directory() == folders) paths.push_back(entry.path());
        return paths;
    };

    file_system([&] {
        fs::create_directories(to);
        for (const fs::path& folder : entries_below(true)) fs::create_directories(destination_of(folder));
        for (const fs::path& file : entries_below(false))
            if (!is_excluded(file)) fs::copy_file(file, destination_of(file), fs::copy_options::overwrite_existing);
    });
}

void delete_whole_directory(const std::string& folder)
{
    if (!folder_exists(folder)) return;
    const fs::path full = full_folder_path(folder);
    try {
        fs::remove_all(full);
    } catch (const fs::filesystem_error&) {
        file_helper_environment().wait_milliseconds(100);
        if (folder_exists(full)) file_system([&] { fs::remove_all(full); });
    }
}

int32_t get_file_number(const std::string& path)
{
    const std::string name = fs::path(path).stem().string();
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (start == name.size()) return -1;
    int64_t value = 0;
    for (size_t i = start; i < name.size(); ++i) {
        value = value * 10 + (name[i] - '0');
        if (value > INT32_MAX) return -1;
    }
    return static_cast<int32_t>(value);
}

Array<int32_t> file_array_to_image_id_array(const Array<std::string>& paths)
{
    if (paths.is_null()) return Array<int32_t>(0);
    Array<int32_t> numbers(paths.Length());
    for (int32_t i = 0; i < paths.Length(); ++i) numbers[i] = get_file_number(paths[i]);
    return numbers;
}

}  // namespace utils
