/*
 * Passes one turn between the driving thread and the started threads, using a mutex, a condition
 * variable and the _turn pointer. give_turn points _turn at an entry and waits until it is null
 * again; end_turn clears it and parks the thread until it is named again, or lets it finish.
 * install has to run first, as it records which thread is the driver.
 */
#include "support/stepped_loading.h"

#include "persistence/background_loading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

namespace {

constexpr auto turnLimit = std::chrono::minutes(1);

}  // namespace

struct SteppedLoading::Entry {
    explicit Entry(std::string name) : name(std::move(name)) {}

    const std::string name;
    Thread handle;
    bool ended = false;
};

thread_local SteppedLoading::Entry* SteppedLoading::_currentEntry = nullptr;

SteppedLoading& SteppedLoading::install()
{
    // Never deleted, so no static destructor takes the mutex and condition variable from threads
    // still parked on them at exit.
    static SteppedLoading* const instance = new SteppedLoading();
    instance->_driver = std::this_thread::get_id();
    asset_cache::set_loading_environment({
        [] { return instance->read_clock(); },
        [](int32_t milliseconds) { instance->sleep(milliseconds); },
        [] { instance->yield(); },
        [](std::function<void()> body, std::string name, bool resident) {
            return instance->start(std::move(body), std::move(name), resident);
        },
    });
    return *instance;
}

Thread SteppedLoading::start(std::function<void()> body, std::string name, bool resident)
{
    auto entry = std::make_shared<Entry>(name);
    {
        std::lock_guard lock(_mutex);
        // Listed by the starting call, not when the thread first runs, so turn order does not
        // depend on the scheduler.
        _threads.push_back(entry);
    }
    auto turns = [this, entry, body = std::move(body)] {
        _currentEntry = entry.get();
        {
            std::unique_lock lock(_mutex);
            // notify_all wakes every parked thread; the predicate lets only the one named by _turn
            // go on.
            _changed.wait(lock, [&] { return _turn == entry.get(); });
        }
        body();
        end_turn(*entry, true);
    };
    Thread thread = resident ? utils::start_resident_thread(std::move(turns), name) : utils::start_thread(std::move(turns), name);
    std::lock_guard lock(_mutex);
    entry->handle = thread;
    return thread;
}

void SteppedLoading::give_turn(const std::shared_ptr<Entry>& entry)
{
    Thread ended;
    {
        std::unique_lock lock(_mutex);
        _turn = entry.get();
        _changed.notify_all();
        if (!_changed.wait_for(lock, turnLimit, [&] { return _turn == nullptr; }))
            throw std::runtime_error("the thread \"" + entry->name + "\" did not end its turn");
        if (entry->ended) {
            std::erase(_threads, entry);
            ended = entry->handle;
        }
    }
    if (!ended.is_null()) ended.Join();
}

void SteppedLoading::end_turn(Entry& entry, bool ended)
{
    std::unique_lock lock(_mutex);
    entry.ended = ended;
    _turn = nullptr;
    _changed.notify_all();
    // A finished thread must not wait here: it would never return, and the Join in give_turn would
    // block.
    if (!ended) _changed.wait(lock, [&] { return _turn == &entry; });
}

void SteppedLoading::round()
{
    std::vector<std::shared_ptr<Entry>> waiting;
    {
        std::lock_guard lock(_mutex);
        // Copied because turns change _threads: give_turn erases finished entries and a body may
        // start new ones.
        waiting = _threads;
    }
    for (const auto& entry : waiting) give_turn(entry);
}

int64_t SteppedLoading::read_clock()
{
    std::lock_guard lock(_mutex);
    const int64_t time = _now;
    // With _now at 100 and a step of 5, two readings give 100 and 105 and leave now() at 110.
    _now += _advancePerReading;
    return time;
}

void SteppedLoading::sleep(int32_t milliseconds)
{
    if (_currentEntry != nullptr) {
        {
            std::lock_guard lock(_mutex);
            ++_sleepsByName[_currentEntry->name];
        }
        // Called after the lock above is released, since end_turn takes the same non-recursive
        // mutex.
        end_turn(*_currentEntry, false);
        return;
    }
    if (std::this_thread::get_id() != _driver) throw std::logic_error("a thread the stepped environment did not start slept");
    {
        std::lock_guard lock(_mutex);
        ++_sleepsByName["main"];
        _now += milliseconds;
    }
    // The clock has moved already, so threads in this round read the time after the sleep.
    round();
}

void SteppedLoading::yield()
{
    if (_currentEntry == nullptr && std::this_thread::get_id() == _driver) round();
}

int64_t SteppedLoading::now() const
{
    std::lock_guard lock(_mutex);
    return _now;
}

void SteppedLoading::set_advance_per_reading(int64_t milliseconds)
{
    std::lock_guard lock(_mutex);
    _advancePerReading = milliseconds;
}

int32_t SteppedLoading::sleeps_of(const std::string& threadName) const
{
    std::lock_guard lock(_mutex);
    const auto found = _sleepsByName.find(threadName);
    return found == _sleepsByName.end() ? 0 : found->second;
}

int32_t SteppedLoading::sleeps() const
{
    std::lock_guard lock(_mutex);
    int32_t total = 0;
    for (const auto& [name, count] : _sleepsByName) total += count;
    return total;
}

bool SteppedLoading::report_rounds_exceeded(bool holds, int maxRounds) const
{
    if (!holds) ADD_FAILURE() << "the condition did not hold after " << maxRounds << " rounds";
    return holds;
}

}  // namespace test_support
