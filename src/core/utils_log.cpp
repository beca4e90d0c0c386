#include "core/utils_log.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace utils {

constinit LogLineList logLineList;

void LogLineList::Add(std::string line)
{
    std::lock_guard guard(_lock);
    _lines.push_back(std::move(line));
}

int32_t LogLineList::Count() const
{
    std::lock_guard guard(_lock);
    return static_cast<int32_t>(_lines.size());
}

List<std::string> LogLineList::snapshot() const
{
    std::lock_guard guard(_lock);
    List<std::string> copy = List<std::string>::make(static_cast<int32_t>(_lines.size()));
    for (const std::string& line : _lines) copy.Add(line);
    return copy;
}

namespace {

using ListenerSet = std::vector<LogListener>;

// Replaced as a whole when a listener is added, so that a writer calls a
// complete set. The lock guards the pointer only: a writer holds it to copy
// the pointer, never while calling listeners, and an addition holds it to
// swap in the new set, so additions are never lost and the order between
// them and the writers is one that ThreadSanitizer sees.
struct Listeners {
    std::mutex lock;
    std::shared_ptr<const ListenerSet> set;
};
constinit Listeners logListenerDelegate;

std::shared_ptr<const ListenerSet> current_listeners()
{
    std::lock_guard guard(logListenerDelegate.lock);
    return logListenerDelegate.set;
}

const char* colour_escape(LogImportanceEnum importance)
{
    switch (importance) {
    case LogImportanceEnum::warning: return "\x1b[33m";
    case LogImportanceEnum::error: return "\x1b[31m";
    case LogImportanceEnum::fatal: return "\x1b[35m";
    default: return "";
    }
}

void write_line_to(FILE* stream, int descriptor, const std::string& line, LogImportanceEnum importance)
{
    // Colours mean something to a terminal only; in a file or a pipe they are
    // noise. Asked at every line: the output may be redirected meanwhile.
    // One write per line: setting the colour, the text and the reset cannot
    // be split by another thread's line.
    const std::string text = ::isatty(descriptor) ? colour_escape(importance) + line + "\n\x1b[0m" : line + "\n";
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Whether standard output and standard error lead to the same file or
// terminal (a console, `2>&1`): a line written to one is then seen once.
bool outputs_are_one()
{
    struct stat out {};
    struct stat err {};
    if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0) return false;
    return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

void write_console_line(const std::string& line, LogImportanceEnum importance)
{
    write_line_to(stdout, STDOUT_FILENO, line, importance);
    // Warnings and errors are for whoever watches standard error too (a
    // launcher, a service manager), unless that is where the line just went.
    const bool alarming = importance == LogImportanceEnum::warning || importance == LogImportanceEnum::error ||
                          importance == LogImportanceEnum::fatal;
    if (alarming && !outputs_are_one()) write_line_to(stderr, STDERR_FILENO, line, importance);
}

} // namespace

void log_write_line(const std::string& category, const std::string& message, LogImportanceEnum importance)
{
    std::string line = "[" + category + "] " + message;
    const std::shared_ptr<const ListenerSet> listeners = current_listeners();
    if (listeners && !listeners->empty()) {
        for (const LogListener& listener : *listeners) listener(category, message, importance);
    } else {
        write_console_line(line, importance);
    }
    logLineList.Add(std::move(line));
}

void log_write_line(const std::string& message, LogImportanceEnum importance)
{
    log_write_line(std::string(), message, importance);
}

void log_add_listener(LogListener listener)
{
    if (!listener) return; // adding nothing leaves the set as it is
    std::lock_guard guard(logListenerDelegate.lock);
    const std::shared_ptr<const ListenerSet>& current = logListenerDelegate.set;
    auto next = current ? std::make_shared<ListenerSet>(*current) : std::make_shared<ListenerSet>();
    next->push_back(std::move(listener));
    logListenerDelegate.set = std::move(next);
}

void data_error(const std::string& context, const std::string& message)
{
    log_write_line("DataError", "[" + context + "] " + message, LogImportanceEnum::error);
}

} // namespace utils
