#pragma once
// A loading environment (asset_cache::LoadingEnvironment) in which the
// background loader's threads take turns: exactly one thread runs at a time,
// a started thread runs only when the test's thread hands it a turn, and its
// turn ends where it sleeps or returns. Time is a counter that only the test
// advances. Every result therefore follows from the order of the test's own
// steps, never from the system's scheduling or the machine's load.
//
// The test's thread (the one that installed the environment) drives:
//   - round() gives one turn to every started thread that is waiting for
//     one, in start order (threads started during the round wait for the
//     next); a thread that returned is joined before round() goes on, so
//     Thread::IsAlive is false for it afterwards;
//   - the driver's own sleep advances the clock by its milliseconds and runs
//     a round, its yield runs a round, so the loader's main-thread waits keep
//     the other threads moving;
//   - a started thread's sleep ends its turn, its yield does nothing.
//
// Threads started through the environment must wait only through it (a
// thread blocked anywhere else never hands its turn back); the loader's
// waits all do. A turn that does not come back within a minute fails with
// std::runtime_error rather than hanging the test.
//
// Install it inside run_in_fresh_process: the threads it parks are never
// released, and the process ends with them.

#include "core/utils_threads.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class SteppedLoading {
public:
    // Makes the environment of the calling thread and installs it; it lives
    // until the process ends.
    static SteppedLoading& install();

    void round();
    // Runs rounds until the condition holds (it is checked first and after
    // each round); fails the test and returns false after maxRounds rounds.
    template <class Condition>
    bool run_until(Condition&& condition, int maxRounds = 10000)
    {
        for (int i = 0; i < maxRounds; ++i) {
            if (condition()) return true;
            round();
        }
        return report_rounds_exceeded(condition(), maxRounds);
    }

    int64_t now() const;
    // Each reading of the clock returns the time and then advances it by this.
    void set_advance_per_reading(int64_t milliseconds);
    // Sleeps so far by the threads of that name ("main" for the driver), and by all.
    int32_t sleeps_of(const std::string& threadName) const;
    int32_t sleeps() const;

private:
    struct Entry;

    SteppedLoading() = default;
    Thread start(std::function<void()> body, std::string name, bool resident);
    int64_t read_clock();
    void sleep(int32_t milliseconds);
    void yield();
    void give_turn(const std::shared_ptr<Entry>& entry);
    void end_turn(Entry& entry, bool ended);
    bool report_rounds_exceeded(bool holds, int maxRounds) const;

    // The entry of the calling started thread; null on the driver.
    static thread_local Entry* _currentEntry;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::thread::id _driver;
    std::vector<std::shared_ptr<Entry>> _threads;  // started and not yet joined, in start order
    const Entry* _turn = nullptr;                  // who runs; nullptr: the driver
    int64_t _now = 0;
    int64_t _advancePerReading = 0;
    std::map<std::string, int32_t> _sleepsByName;
};

}  // namespace test_support
