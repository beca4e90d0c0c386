#pragma once
// The logging path of the whole program. Every line reads
// "[" + category + "] " + message. With no listener registered the line goes
// to stdout (on a terminal yellow for warning, red for error, magenta for
// fatal, through ANSI escape sequences, colours reset after every line;
// elsewhere plain text), and a warning, error or fatal line to stderr as
// well, in the same form, unless stderr is the very file or terminal stdout
// is (then it shows once); once listeners are
// registered they receive category, message and importance instead. In both
// cases the line is appended to utils::logLineList, which keeps every line for
// the life of the process (game dumps store it). Nothing is filtered out.
//
// Any thread may log, add listeners and read logLineList. A console line is
// written whole in one call, so lines of two threads never interleave. An
// error thrown by a listener reaches the caller of log_write_line and the line
// is then not stored. Each line costs one string build, a short hold of the
// listener set's lock (to copy its pointer), one console write or the
// listener calls, and one append under the list's lock.

#include "core/list.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace utils {

enum class LogImportanceEnum : int32_t {
    info = 0,
    debug = 1,
    warning = 2,
    error = 3,
    fatal = 4,
    count = 5, // the number of levels, not a level
};

using LogListener = std::function<void(const std::string& category, const std::string& message, LogImportanceEnum importance)>;

// Every line logged since the process started, in the order logged. It is
// never trimmed; every access takes its lock.
class LogLineList {
public:
    constexpr LogLineList() = default;
    LogLineList(const LogLineList&) = delete;
    LogLineList& operator=(const LogLineList&) = delete;

    void Add(std::string line);
    int32_t Count() const;
    // A copy of every line stored so far (what a game dump writes).
    List<std::string> snapshot() const;

private:
    mutable std::mutex _lock;
    std::vector<std::string> _lines;
};

extern LogLineList logLineList;

void log_write_line(const std::string& category, const std::string& message, LogImportanceEnum importance);
// The empty category: the line reads "[] " + message.
void log_write_line(const std::string& message, LogImportanceEnum importance);

// Adds a listener after the registered ones. The set only grows; a line being
// written at the same moment calls either the old or the new set, whole.
void log_add_listener(LogListener listener);

// A content problem that the caller logs and then skips: category "DataError",
// message "[" + context + "] " + message, importance error.
void data_error(const std::string& context, const std::string& message);

} // namespace utils
