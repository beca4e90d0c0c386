/*
 * Runs bodies on detached threads and tracks their end by hand, since a detached std::thread
 * cannot be joined. Each start creates a Record shared by the handles and the running thread;
 * run_thread clears its alive flag at the end, which is what IsAlive and Join observe. A separate
 * process-wide count holds back a normal exit, while the resident list and a one-way flag serve
 * cooperative shutdown. An error escaping a body bypasses all this and ends the process.
 */
#include "core/utils_threads.h"

#include "core/exceptions.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <mutex>
#include <thread>

// Owned jointly by the handles and the thread's own closure, so it outlasts dropped handles. The
// mutex guards alive; name never changes and is read without it.
struct Thread::Record {
    explicit Record(std::optional<std::string> name) : name(std::move(name)) {}

    const std::optional<std::string> name;
    std::mutex mutex;
    std::condition_variable ended;
    bool alive = true;
};

const std::optional<std::string>& Thread::Name() const
{
    if (!_record) throw NullReferenceException();
    return _record->name;
}

bool Thread::IsAlive() const
{
    if (!_record) throw NullReferenceException();
    std::lock_guard lock(_record->mutex);
    return _record->alive;
}

// Returns at once when the body has already ended. A body must not join its own thread, because
// alive is cleared only after the body returns.
void Thread::Join() const
{
    if (!_record) throw NullReferenceException();
    std::unique_lock lock(_record->mutex);
    _record->ended.wait(lock, [&] { return !_record->alive; });
}

namespace utils {

ShowErrorReport showErrorReportDelegate;

namespace {

// One copy per thread, false until set_as_main_thread runs on that thread, so reading it needs no
// lock.
thread_local bool isMainThread = false;
std::atomic<bool> residentThreadsShouldTerminate{false};

struct ResidentThreadList {
    std::mutex lock;
    std::vector<Thread> threads;
};

// Never destroyed: detached threads may still use it while the process exits.
ResidentThreadList& residentThreadList()
{
    static ResidentThreadList* const list = new ResidentThreadList();
    return *list;
}

// Started threads whose body has not returned yet. A normal process exit
// (return from main, std::exit) waits for them, as it would for any
// foreground thread; the crash exit does not.
struct RunningThreads {
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
};

// Never destroyed either: a thread lowers the count before it notifies, so an exit may already be
// past its wait while that thread still uses the condition variable.
RunningThreads& runningThreads()
{
    static RunningThreads* const running = new RunningThreads();
    return *running;
}

thread_local bool isStartedThread = false;

void wait_for_running_threads()
{
    RunningThreads& running = runningThreads();
    // A started thread that ends the process must not wait for itself.
    const int calling = isStartedThread ? 1 : 0;
    std::unique_lock lock(running.lock);
    running.ended.wait(lock, [&] { return running.count <= calling; });
}

void count_running(int change)
{
    RunningThreads& running = runningThreads();
    {
        std::lock_guard lock(running.lock);
        running.count += change;
    }
    if (change < 0) running.ended.notify_all();
}

constexpr size_t systemThreadNameBytes = 15;

std::string system_thread_name(const std::string& name)
{
    if (name.size() <= systemThreadNameBytes) return name;
    // name[end] is the first byte cut away; if it continues a character, that character is dropped
    // whole. With a two-byte character at bytes 14 and 15, 14 bytes remain.
    size_t end = systemThreadNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

void name_this_thread(const std::string& name)
{
    pthread_setname_np(pthread_self(), system_thread_name(name).c_str());
}

void use_invariant_locale()
{
    // Built on first use and shared by the started threads; uselocale then applies it to the
    // calling thread alone.
    static const locale_t invariant = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (invariant != static_cast<locale_t>(nullptr)) uselocale(invariant);
}

[[noreturn]] void report_crash_and_exit(const std::exception& error)
{
    try {
        if (showErrorReportDelegate)
            showErrorReportDelegate(error);
        else
            std::fprintf(stderr, "Unhandled error on a worker thread: %s\n", error.what());
    } catch (...) {
        // The process is ending either way; a failing report must not hide that.
    }
    // _Exit runs no exit handlers, so the wait for running threads is skipped; buffered output has
    // to be written here.
    std::fflush(nullptr);
    std::_Exit(thread_crash_exit_code);
}

// A stack of the thread's own for signal handlers that ask for one (the
// crash report of a fatal signal), so a thread whose stack overflowed still
// reports it.
class SignalStack {
public:
    SignalStack() : _memory(std::make_unique<char[]>(size))
    {
        stack_t stack{};
        stack.ss_sp = _memory.get();
        stack.ss_size = size;
        sigaltstack(&stack, nullptr);
    }
    // The system must let go of the buffer before _memory is freed, which happens after this body.
    // sigaltstack acts on the calling thread, so the object must be built and destroyed on the
    // thread it serves.
    ~SignalStack()
    {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

private:
    static constexpr size_t size = 64 * 1024;
    std::unique_ptr<char[]> _memory;
};

void run_thread(const std::shared_ptr<Thread::Record>& record, std::function<void()> body)
{
    const SignalStack signalStack;
    isStartedThread = true;
    use_invariant_locale();
    if (record->name) name_this_thread(*record->name);
    try {
        body();
    } catch (const std::exception& error) {
        report_crash_and_exit(error);
    } catch (...) {
        report_crash_and_exit(Exception("An error that is not an exception object escaped the thread body."));
    }
    body = nullptr;  // release what the body captured before joiners wake
    {
        std::lock_guard lock(record->mutex);
        record->alive = false;
    }
    record->ended.notify_all();
    // Comes last, so this thread holds back a normal exit until its joiners have been notified.
    count_running(-1);
}

void wait_milliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

void set_as_main_thread()
{
    isMainThread = true;
    name_this_thread("main");
}

bool is_main_thread()
{
    return isMainThread;
}

Thread start_thread(std::function<void()> body, std::optional<std::string> name)
{
    // Registered once, at the first start. Exit handlers run in reverse order, so static objects
    // built before that are destroyed only after the wait.
    static const bool exitWaitsForThreads = std::atexit(wait_for_running_threads) == 0;
    (void)exitWaitsForThreads;
    auto record = std::make_shared<Thread::Record>(std::move(name));
    // Counted before the thread exists, so an exit in between already waits for it. If creation
    // throws, the count is taken back, or exit would wait for ever.
    count_running(+1);
    try {
        std::thread([record, body = std::move(body)]() mutable { run_thread(record, std::move(body)); }).detach();
    } catch (...) {
        count_running(-1);
        throw;
    }
    return Thread(std::move(record));
}

// The thread already runs when it is listed, so a short body may end first; its entry stays until
// removed.
Thread start_resident_thread(std::function<void()> body, std::optional<std::string> name)
{
    Thread thread = start_thread(std::move(body), std::move(name));
    ResidentThreadList& list = residentThreadList();
    std::lock_guard lock(list.lock);
    list.threads.push_back(thread);
    return thread;
}

void remove_resident_thread(const Thread& thread)
{
    if (thread.is_null()) return;
    ResidentThreadList& list = residentThreadList();
    std::lock_guard lock(list.lock);
    for (auto it = list.threads.begin(); it != list.threads.end(); ++it) {
        if (it->same_instance(thread)) {
            list.threads.erase(it);
            return;
        }
    }
}

// Copying the handles lets callers poll them without holding the lock that remove_resident_thread
// needs.
std::vector<Thread> get_resident_threads_snapshot()
{
    ResidentThreadList& list = residentThreadList();
    std::lock_guard lock(list.lock);
    return list.threads;
}

bool ResidentThreadsShouldTerminate()
{
    return residentThreadsShouldTerminate.load();
}

void set_ResidentThreadsShouldTerminate(bool value)
{
    if (!value) throw InvalidOperationException();
    residentThreadsShouldTerminate.store(true);
}

// Must not run on a listed resident thread, which would wait for itself. Each pass takes a fresh
// snapshot, so threads listed or removed meanwhile are taken into account. With three still
// running, a pass sleeps 100 + 3 * 100 = 400 ms before onWait; with none, the call still takes 100
// ms.
void shutdown_resident_threads(const std::function<void()>& onWait)
{
    set_ResidentThreadsShouldTerminate(true);
    for (;;) {
        wait_milliseconds(100);
        bool anyRunning = false;
        for (const Thread& thread : get_resident_threads_snapshot()) {
            if (!thread.IsAlive()) continue;
            anyRunning = true;
            wait_milliseconds(100);
        }
        if (!anyRunning) return;
        if (onWait) onWait();
    }
}

}  // namespace utils
