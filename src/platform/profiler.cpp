/*
 * Collects timed entries from any thread into one session, grouped by thread name and then by task
 * name. begin, end and action all lead to add, which stamps the entry with get_time and stores it
 * under sessionLock. session_copy takes the same lock.
 */
#include "platform/profiler.h"

#include "core/utils_threads.h"
#include "persistence/reflection.h"

#include <chrono>
#include <mutex>

#include <pthread.h>

namespace profiler {

std::atomic<bool> enabled{true};
std::atomic<int64_t> mainThreadLastTime{0};

namespace {

std::mutex sessionLock;
const std::shared_ptr<ProfilerSession> session = std::make_shared<ProfilerSession>();

int64_t steady_nanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

String thread_name()
{
    if (utils::is_main_thread()) return "main";
    // 16 bytes hold the longest Linux thread name with its terminator; the zeros leave an empty
    // name if the call fails.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return String(name);
}

}  // namespace

void begin(const std::string& task, const std::string& info)
{
    add(task, EntryTypeEnum::begin, info);
}

void end(const std::string& task, const std::string& info)
{
    add(task, EntryTypeEnum::end, info);
}

void action(const std::string& task, const std::string& info)
{
    add(task, EntryTypeEnum::action, info);
}

void add(const std::string& task, EntryTypeEnum type, const std::string& info)
{
    if (!enabled.load()) return;
    const Entry_s entry{get_time(), type, String(info)};
    const String threadName = thread_name();
    // Locked only once the time and name are ready, so waiting for the lock does not shift the
    // entry's time.
    std::lock_guard lock(sessionLock);
    auto& threads = session->entryListByTaskNameByThreadName;
    if (!threads.ContainsKey(threadName)) threads.Add(threadName, Dictionary<String, List<Entry_s>>::make());
    const Dictionary<String, List<Entry_s>> tasks = threads[threadName];
    const String taskName(task);
    if (!tasks.ContainsKey(taskName)) tasks.Add(taskName, List<Entry_s>::make());
    tasks[taskName].Add(entry);
}

int64_t get_time()
{
    struct ThreadClock {
        int64_t start = steady_nanoseconds();
        int64_t offset = utils::is_main_thread() ? 0 : mainThreadLastTime.load();
    };
    // Made on each thread's first call. If the main thread last read 5,000,000, a new thread
    // starts from there and reads about 7,000,000 two milliseconds later.
    thread_local const ThreadClock clock;
    const int64_t time = steady_nanoseconds() - clock.start + clock.offset;
    if (utils::is_main_thread()) mainThreadLastTime.store(time);
    return time;
}

std::shared_ptr<ProfilerSession> session_copy()
{
    std::lock_guard lock(sessionLock);
    // Cloned under the lock, so no entry is added halfway through the copy.
    return reflection::deep_clone(session);
}

}  // namespace profiler
