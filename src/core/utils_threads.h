#pragma once
// Threads of the program: telling the main thread apart, starting worker
// threads that format numbers like the main thread and turn any escaping error
// into a crash report, and the list of long-lived ("resident") threads that
// shutdown stops cooperatively.
//
// Threads carry their full name in their Thread record; the system is given
// the first 15 bytes (Linux's limit), cut at a UTF-8 character boundary.
//
// Culture: the program never formats or parses numbers through the C or C++
// locale (it uses std::to_chars / std::from_chars and fixed tables such as the
// English month names), so text is the same on every machine. As a second
// guard every started thread switches its C locale to "C" (uselocale), so even
// a stray printf of a float writes "." whatever setlocale() did globally.
//
// Lifetime: the threads run detached, but like any foreground thread a running
// one keeps the process alive: a normal exit (return from main, std::exit)
// first waits until every started thread other than the caller has returned.
//
// Failures: an error escaping a thread body goes to showErrorReportDelegate on
// that thread, then the process ends at once with thread_crash_exit_code
// (other threads are not waited for). Without a hook the error is written to
// stderr instead. Each started thread has an alternate signal stack of its
// own (64 KiB), so a fatal-signal handler that asks for one runs even after
// the thread's stack overflowed.
//
// Cost: start_thread creates one system thread; shutdown_resident_threads
// sleeps 100 ms per pass plus 100 ms per still-running resident thread, with
// no time limit.
//
// Threads: everything here may be called from any thread.
// showErrorReportDelegate is set once at start-up before any thread starts and
// read without a lock afterwards.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Handle to a thread started by utils::start_thread; copies refer to the same
// thread, a default-constructed handle is missing. The thread itself runs
// detached: dropping every handle neither stops nor waits for it.
class Thread {
public:
    struct Record;

    Thread() = default;
    Thread(std::nullptr_t) {}
    explicit Thread(std::shared_ptr<Record> record) : _record(std::move(record)) {}

    bool is_null() const { return !_record; }
    // The name given at start; empty (nullopt) for a thread started without one.
    const std::optional<std::string>& Name() const;
    // True from start until the body has returned.
    bool IsAlive() const;
    // Waits until the body has returned and its captures are released.
    void Join() const;

    bool same_instance(const Thread& other) const { return _record == other._record; }
    friend bool operator==(const Thread& a, std::nullptr_t) { return a.is_null(); }

private:
    std::shared_ptr<Record> _record;
};

namespace utils {

// Not 0: a thread that dies with an error is a failure of the process.
inline constexpr int thread_crash_exit_code = 1;

using ShowErrorReport = std::function<void(const std::exception& error)>;
// The shell's crash report; a non-standard error arrives as an Exception.
extern ShowErrorReport showErrorReportDelegate;

// Marks the calling thread as the main thread and names it "main".
void set_as_main_thread();
bool is_main_thread();

Thread start_thread(std::function<void()> body, std::optional<std::string> name = std::nullopt);
// start_thread, then the thread is listed as resident (in start order).
Thread start_resident_thread(std::function<void()> body, std::optional<std::string> name = std::nullopt);
// Removes the first listing of the thread; nothing for a missing or unlisted thread.
void remove_resident_thread(const Thread& thread);
// The resident threads listed now, in start order (finished ones included until removed).
std::vector<Thread> get_resident_threads_snapshot();

// Raised once at shutdown and never lowered: set_ResidentThreadsShouldTerminate(false)
// raises InvalidOperationException. Resident thread bodies poll it and end early.
bool ResidentThreadsShouldTerminate();
void set_ResidentThreadsShouldTerminate(bool value);

// Raises the flag and returns once no listed resident thread is alive; onWait
// (may be empty) runs between passes, e.g. to serve work the threads wait for.
void shutdown_resident_threads(const std::function<void()>& onWait);

}  // namespace utils
